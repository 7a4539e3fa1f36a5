/*
 * Holds the game's translated texts, one string per language in a fixed order, so that a single
 * language index picks the text, the font and the language's name alike. Most keys are built at
 * program start by T from eleven literals, while the hero and hoverboard cards are put together by
 * the two Build functions from a table of labels and a table of data. The statics are built from
 * top to bottom and some read or copy earlier ones, so gameName and the reused keys have to stay
 * above their users. Get and GetList find a text by its key's name in tables made on first use,
 * and IndexOfNativeName turns a language's own name into the shared index.
 */
#include "state/all_languages.h"

#include <algorithm>
#include <string>
#include <utility>
#include <unordered_map>

// Translation notes, for whoever edits these entries:
// - Order of every list: EN, RU, FR, DE, ES, PT, AR, JA, KO, ZH (simplified), VI.
// - Keep <color=...>...</color> markup, "\n" line breaks and the "?" placeholder of the English
//   entry; the labels are sized for the English text, so keep entries short.
// - The player is addressed informally where the language distinguishes (ty, tu, du, tú).
// - The item word "HOVERBOARD" stays as it is on the hero and shop labels in all but Vietnamese;
//   sentences use the language's usual word for it.

namespace zelvaro {

namespace {

using Texts = AllLanguages::Texts;
using TextList = AllLanguages::TextList;

// One entry per language, in the fixed order; eleven parameters, so a missing entry does not
// compile.
Texts T(const char* en, const char* ru, const char* fr, const char* de, const char* es, const char* pt,
        const char* ar, const char* ja, const char* ko, const char* zh, const char* vi) {
    // The position in this list is the language index, so the parameter order and the order of
    // listLanguage have to agree. The parameter count catches a missing or extra entry but not two
    // swapped ones: Korean passed before Japanese compiles and shows each under the other
    // language.
    return {en, ru, fr, de, es, pt, ar, ja, ko, zh, vi};
}

// For text that reads alike in all languages, such as the game's name. The length comes from
// kLanguageCount and not from a row of arguments, so this list grows by itself when a language is
// added, unlike those built by T.
Texts Same(const std::string& text) { return Texts(AllLanguages::kLanguageCount, text); }

// -- Fonts --------------------------------------------------------------------------------------

const char* const kNotoSansBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
// The Latin faces also serve Russian and Vietnamese, as Noto Sans covers Cyrillic and the
// Vietnamese accents. Arabic, Japanese, Korean and Chinese need the separate files below.
const char* const kNotoSansRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
// A file with one face, so DefaultFonts pairs it with face 0.
const char* const kNotoArabicBold = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";
const char* const kNotoArabicRegular = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
// A font collection: one file with several faces that share most Chinese characters but draw some
// of them in each region's own form. The path alone does not settle the look, so it is paired with
// one of the face numbers below.
const char* const kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const char* const kNotoCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Faces inside the Noto Sans CJK collections.
constexpr int kCjkFaceJapanese = 0;
// With the wrong face the text still appears, but shared characters take another region's shapes,
// which is easy to overlook when testing. Japanese and Chinese are the ones to compare after a
// change here.
constexpr int kCjkFaceKorean = 1;
constexpr int kCjkFaceSimplifiedChinese = 2;

// Gives one font per language, in the same order as the texts: six Latin entries for EN to PT,
// then AR, JA, KO, ZH, and Latin again for VI. The list is written out by position, so a new
// language needs its entry at the same place here as in T. It uses nothing but literals and
// constants, which lets listFontLangA and listFontLangB call it during program start.
std::vector<FontChoice> DefaultFonts(bool bold) {
    // Seven of the eleven languages share this choice; the 0 is the face number, as the file is no
    // collection.
    const FontChoice latin{bold ? kNotoSansBold : kNotoSansRegular, 0};
    // The weight picks the file and the language picks the face, so bold Korean is the bold
    // collection with face 1 and regular Korean the regular one with the same face.
    const char* cjk = bold ? kNotoCjkBold : kNotoCjkRegular;
    return {latin,
            latin,
            latin,
            latin,
            latin,
            latin,
            {bold ? kNotoArabicBold : kNotoArabicRegular, 0},
            {cjk, kCjkFaceJapanese},
            {cjk, kCjkFaceKorean},
            {cjk, kCjkFaceSimplifiedChinese},
            latin};
}

// -- Character cards ----------------------------------------------------------------------------

struct CardLabels {
    // The labels carry their own colon and spacing, because both differ by language: French puts a
    // blank before the colon, Japanese and Chinese use a full-width colon with no blank after it.
    // The builders add nothing between a label and its value, so a blank dropped here is missing
    // on the card.
    const char* name;
    // Takes the whole line of the card, so a language may add its own label: Russian has the word
    // for sex and a colon in front, the others just the word.
    const char* male;
    const char* female;
    // One form has to fit the age of each hero. The ages run from 12 to 17, for which the Russian
    // лет and the Arabic singular are right; a hero aged 21 would need год in Russian, which this
    // single field can't express.
    const char* yearsOld;  // follows the age
    const char* height;
    const char* weight;
    const char* hobbies;
    // Units bring their leading blank with them: " cm" in English gives "145 cm", while Japanese,
    // Korean and Chinese have none and give "145cm" or "145厘米".
    const char* cm;
    const char* kg;
    // Kept apart from height because most languages use another word for a board than for a
    // person, as with Größe and Länge in German. Arabic has the same word in both fields.
    const char* length;
    const char* width;
    // Japanese has 体重 for a body and 重さ for a thing, and Korean, Chinese and Vietnamese also use
    // two words. Using the weight field for a board would read as its body weight there.
    const char* boardWeight;  // of a thing rather than a body
    // Used for the board weights, the one value on the cards with a fraction: a comma in Russian,
    // French, German, Spanish, Portuguese and Vietnamese, a point in the other five.
    char decimalSeparator;
};

// One row per language, read by index in both card builders. A missing row would still compile and
// leave null pointers in the last one, which must not be turned into a string, so a new language
// needs its row here at once. The rows hold only literals, so the table is ready before the
// builders run during program start.
const CardLabels kCardLabels[AllLanguages::kLanguageCount] = {
    {"Name: ", "Male", "Female", " years old", "Height: ", "Weight: ", "Hobbies: ", " cm", " kg",
     "Length: ", "Width: ", "Weight: ", '.'},
    {"Имя: ", "Пол: мужской", "Пол: женский", " лет", "Рост: ", "Вес: ", "Хобби: ", " см", " кг",
     "Длина: ", "Ширина: ", "Вес: ", ','},
    {"Nom : ", "Masculin", "Féminin", " ans", "Taille : ", "Poids : ", "Loisirs : ", " cm", " kg",
     "Longueur : ", "Largeur : ", "Poids : ", ','},
    {"Name: ", "Männlich", "Weiblich", " Jahre alt", "Größe: ", "Gewicht: ", "Hobbys: ", " cm", " kg",
     "Länge: ", "Breite: ", "Gewicht: ", ','},
    {"Nombre: ", "Masculino", "Femenino", " años", "Altura: ", "Peso: ", "Aficiones: ", " cm", " kg",
     "Largo: ", "Ancho: ", "Peso: ", ','},
    {"Nome: ", "Masculino", "Feminino", " anos", "Altura: ", "Peso: ", "Hobbies: ", " cm", " kg",
     "Comprimento: ", "Largura: ", "Peso: ", ','},
    {"الاسم: ", "ذكر", "أنثى", " عامًا", "الطول: ", "الوزن: ", "الهوايات: ", " سم", " كغ",
     "الطول: ", "العرض: ", "الوزن: ", '.'},
    {"名前：", "男性", "女性", "歳", "身長：", "体重：", "趣味：", "cm", "kg", "長さ：", "幅：", "重さ：",
     '.'},
    {"이름: ", "남성", "여성", "세", "키: ", "몸무게: ", "취미: ", "cm", "kg",
     "길이: ", "폭: ", "무게: ", '.'},
    {"姓名：", "男", "女", "岁", "身高：", "体重：", "爱好：", "厘米", "公斤", "长度：", "宽度：", "重量：",
     '.'},
    {"Tên: ", "Nam", "Nữ", " tuổi", "Chiều cao: ", "Cân nặng: ", "Sở thích: ", " cm", " kg",
     "Chiều dài: ", "Chiều rộng: ", "Trọng lượng: ", ','},
};

// What differs from hero to hero. Words are held once per language and numbers once for all, so a
// corrected height changes all eleven cards of that hero.
struct HeroCard {
    Texts name;
    bool male;
    // Agrees with the hero's gender where the language asks for it, as in Американка for Stella
    // and Японец for Akio. A new hero therefore needs forms that fit the male flag as well;
    // nothing checks the two against each other.
    Texts origin;
    int age;
    int heightCm;
    int weightKg;
    // Follows the hobbies label on the same line, so languages that write common nouns small have
    // it in lower case, as паркур or tir à l'arc, while German keeps its capital.
    Texts hobbies;
};

// In character order.
const HeroCard& HeroCardAt(int i) {
    // Built at the first call and kept from then on, so BuildHeroInfo finds the cards complete
    // wherever in the start-up order it runs. The position is the hero's index in heroInfoHero, so
    // a new hero goes at the end unless the characters themselves are reordered.
    static const HeroCard cards[] = {
        {T("Max", "Макс", "Max", "Max", "Max", "Max", "ماكس", "マックス", "맥스", "麦克斯", "Max"), true,
         T("Europian", "Европеец", "Européen", "Europäer", "Europeo", "Europeu", "أوروبي", "ヨーロッパ出身",
           "유럽인", "欧洲人", "Người châu Âu"),
         14, 145, 45,
         T("Parkour", "паркур", "parkour", "Parkour", "parkour", "parkour", "الباركور", "パルクール",
           "파쿠르", "跑酷", "Parkour")},
        {T("Stella", "Стелла", "Stella", "Stella", "Stella", "Stella", "ستيلا", "ステラ", "스텔라", "斯特拉",
           "Stella"),
         false,
         T("American", "Американка", "Américaine", "Amerikanerin", "Estadounidense", "Americana", "أمريكية",
           "アメリカ出身", "미국인", "美国人", "Người Mỹ"),
         13, 140, 38,
         T("Skateboarding", "скейтбординг", "skateboard", "Skateboarden", "monopatín", "skate",
           "التزلج على اللوح", "スケートボード", "스케이트보드", "滑板", "Trượt ván")},
        {T("Tadita", "Тадита", "Tadita", "Tadita", "Tadita", "Tadita", "تاديتا", "タディタ", "타디타",
           "塔迪塔", "Tadita"),
         false,
         T("Native American", "Коренная американка", "Amérindienne", "Ureinwohnerin Amerikas",
           "Nativa americana", "Nativa americana", "من سكان أمريكا الأصليين", "ネイティブアメリカン",
           "아메리카 원주민", "美洲原住民", "Người Mỹ bản địa"),
         15, 152, 42,
         T("Archery", "стрельба из лука", "tir à l'arc", "Bogenschießen", "tiro con arco", "arco e flecha",
           "الرماية بالقوس", "アーチェリー", "양궁", "射箭", "Bắn cung")},
        {T("Akio", "Акио", "Akio", "Akio", "Akio", "Akio", "أكيو", "アキオ", "아키오", "阿基奥", "Akio"),
         true,
         T("Japanese", "Японец", "Japonais", "Japaner", "Japonés", "Japonês", "ياباني", "日本出身", "일본인",
           "日本人", "Người Nhật"),
         14, 148, 43,
         T("Karate", "карате", "karaté", "Karate", "kárate", "caratê", "الكاراتيه", "空手", "가라테",
           "空手道", "Karate")},
        {T("Runubis", "Рунубис", "Runubis", "Runubis", "Runubis", "Runubis", "رونوبيس", "ルヌビス",
           "루누비스", "鲁努比斯", "Runubis"),
         true,
         T("Egyptian", "Египтянин", "Égyptien", "Ägypter", "Egipcio", "Egípcio", "مصري", "エジプト出身",
           "이집트인", "埃及人", "Người Ai Cập"),
         17, 165, 55,
         T("Desert racing", "гонки по пустыне", "courses dans le désert", "Wüstenrennen",
           "carreras en el desierto", "corridas no deserto", "السباق في الصحراء", "砂漠レース", "사막 레이스",
           "沙漠竞速", "Đua trên sa mạc")},
        {T("Rock Star", "Рок-звезда", "Rock Star", "Rock Star", "Rock Star", "Rock Star", "نجم الروك",
           "ロックスター", "록스타", "摇滚巨星", "Rock Star"),
         true,
         T("British", "Британец", "Britannique", "Brite", "Británico", "Britânico", "بريطاني", "イギリス出身",
           "영국인", "英国人", "Người Anh"),
         16, 158, 48,
         T("Electric guitar", "электрогитара", "guitare électrique", "E-Gitarre", "guitarra eléctrica",
           "guitarra elétrica", "الغيتار الكهربائي", "エレキギター", "일렉트릭 기타", "电吉他",
           "Guitar điện")},
        {T("Kiki", "Кики", "Kiki", "Kiki", "Kiki", "Kiki", "كيكي", "キキ", "키키", "琪琪", "Kiki"), false,
         T("Korean", "Кореянка", "Coréenne", "Koreanerin", "Coreana", "Coreana", "كورية", "韓国出身",
           "한국인", "韩国人", "Người Hàn Quốc"),
         12, 135, 32,
         T("Dancing", "танцы", "danse", "Tanzen", "baile", "dança", "الرقص", "ダンス", "춤", "跳舞",
           "Nhảy múa")},
    };
    // The index isn't checked: it has to lie between 0 and kHeroCount - 1, which the loop in
    // BuildHeroInfo keeps to.
    return cards[i];
}
// Counted by hand, because the cards are local to HeroCardAt and their number can't be taken from
// here. Change it together with the table: too small a number drops the last heroes, too large a
// one reads past the end of the array.
constexpr int kHeroCount = 7;

// Builds the outer list by hero and the inner one by language, so heroInfoHero[h][l] is the
// finished card of hero h in language l. The cards are joined once at start, and showing one later
// is a plain lookup.
TextList BuildHeroInfo() {
    TextList list;
    for (int h = 0; h < kHeroCount; ++h) {
        const HeroCard& card = HeroCardAt(h);
        Texts texts;
        // Runs over the languages in index order, so that push_back puts each card at its
        // language's place; a skipped language would shift all the later ones down by one.
        for (int l = 0; l < AllLanguages::kLanguageCount; ++l) {
            const CardLabels& t = kCardLabels[l];
            // Seven lines per card. For Max in English these are "Name: Max", "Male", "Europian",
            // "14 years old", "Height: 145 cm", "Weight: 45 kg" and "Hobbies: Parkour". Just the
            // breaks between lines are added here; spacing inside a line comes from the labels.
            // The brackets around the male or female choice are needed, as + binds tighter than
            // the question mark.
            texts.push_back(std::string(t.name) + card.name[l] + "\n" + (card.male ? t.male : t.female) +
                            "\n" + card.origin[l] + "\n" + std::to_string(card.age) + t.yearsOld + "\n" +
                            t.height + std::to_string(card.heightCm) + t.cm + "\n" + t.weight +
                            std::to_string(card.weightKg) + t.kg + "\n" + t.hobbies + card.hobbies[l]);
        }
        // Moved and not copied, since the eleven strings aren't needed here again; the next hero
        // starts with a fresh, empty list.
        list.push_back(std::move(texts));
    }
    return list;
}

// -- Hoverboard cards ---------------------------------------------------------------------------

struct BoardCard {
    // Also written out in playBonusContent, where "Outspace SL" stands in the sentence of each
    // language, so renaming that board means changing both places.
    const char* name;  // a model name, the same in every language
    int lengthCm;
    int widthCm;
    // Whole tenths of a kilogram, so 20 is 2.0 kg and 18 is 1.8 kg. An integer keeps the digits
    // exact and leaves the decimal sign to the language. It must not be negative: -5 would be
    // split into 0 and -5 and come out as "0.-5".
    int weightTenthsKg;
};

// In hoverboard order.
const BoardCard kBoardCards[] = {
    {"Tourister 2000", 75, 24, 20}, {"Outspace SL", 80, 25, 18},         {"Splitex G Force", 82, 26, 22},
    {"Speedster", 78, 23, 16},      {"Impedus Magnus", 90, 28, 28},      {"Hunny Bunny", 72, 24, 15},
    {"Rock Guitar", 100, 34, 30},   {"Gold Wings of Horus", 95, 40, 32}, {"Kareta", 85, 27, 24},
    {"Turbo GX Sport", 88, 26, 25},
};

// Works like BuildHeroInfo, with the board as outer and the language as inner index. The loop goes
// over the array itself, so a board added to kBoardCards appears without a count to keep up, but
// its place in that table is the index by which its card is found.
TextList BuildHoverboardInfo() {
    TextList list;
    for (const BoardCard& card : kBoardCards) {
        Texts texts;
        for (int l = 0; l < AllLanguages::kLanguageCount; ++l) {
            const CardLabels& t = kCardLabels[l];
            // Division gives the whole kilograms and the remainder the one decimal: 18 becomes 1
            // and 8, so "1.8" in English and "1,8" in German. A full weight keeps its zero, as 20
            // gives "2.0", and a weight below one kilogram would keep its leading zero, as 5 gives
            // "0.5".
            const std::string weight = std::to_string(card.weightTenthsKg / 10) + t.decimalSeparator +
                                       std::to_string(card.weightTenthsKg % 10);
            // The name has to be made a string first, because two plain character pointers can't
            // be added; from there on each + joins text. The weight uses the label for things, not
            // the one on the hero cards.
            texts.push_back(std::string(card.name) + "\n" + t.length + std::to_string(card.lengthCm) + t.cm +
                            "\n" + t.width + std::to_string(card.widthCm) + t.cm + "\n" + t.boardWeight +
                            weight + t.kg);
        }
        list.push_back(std::move(texts));
    }
    return list;
}

}  // namespace

// -- Languages ------------------------------------------------------------------------------------

const std::string AllLanguages::gameName = "Zelvaro";

// Each language under its own name, which is also what IndexOfNativeName compares with. A changed
// spelling here makes callers that pass the former one get -1, unless that spelling is added to
// kOtherSpellings.
const Texts AllLanguages::listLanguage = {"English", "Русский",   "Français",  "Deutsche",
                                          "Español", "Português", "عربى",      "日本語",
                                          "한국어",  "中文",      "Tiếng Việt"};
// Several of these are country codes and not language codes: SA, JP, KR, CN and VN stand for
// Arabic, Japanese, Korean, Chinese and Vietnamese. IndexOfNativeName looks up its other spellings
// through them, so a changed code has to be changed in kOtherSpellings too.
const Texts AllLanguages::listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
// One flag per language, all set. The round brackets give the count and the value; the list has
// the same length and index as the texts.
const std::vector<bool> AllLanguages::listSupport(AllLanguages::kLanguageCount, true);

// Empty after program start, unlike the lists around it, and not const, so it can be filled while
// the program runs. Check its size before indexing it by language.
std::vector<std::string> AllLanguages::listIconLang;
// The bold set. These are just paths and face numbers; no font file is opened here, so a path that
// doesn't exist on a machine shows when the font is loaded and not at program start.
std::vector<FontChoice> AllLanguages::listFontLangA = DefaultFonts(true);
// The regular weight with the same languages at the same indexes, so a text can change weight
// without changing its language index. Both font lists can be replaced at run time, as they aren't
// const.
std::vector<FontChoice> AllLanguages::listFontLangB = DefaultFonts(false);

// -- Main menu ------------------------------------------------------------------------------------

const Texts AllLanguages::menuWaitMoment = T(
    "Wait a moment...", "Секундочку...", "Un instant...", "Einen Moment...", "Un momento...", "Um momento...",
    "لحظة من فضلك...", "少々お待ちください...", "잠시만 기다려 주세요...", "请稍候...", "Vui lòng đợi...");
const Texts AllLanguages::menuTapToPlay =
    T("Tap to play", "Нажми, чтобы играть", "Touche pour jouer", "Tippen zum Spielen", "Toca para jugar",
      "Toque para jogar", "انقر للعب", "タップしてプレイ", "탭하여 플레이", "点击开始游戏", "Chạm để chơi");
const Texts AllLanguages::menuGetFree =
    T("Get free Keys, Hoverboard", "Бесплатные ключи и ховерборды", "Clés et hoverboard gratuits",
      "Gratis Schlüssel, Hoverboard", "Llaves y hoverboard gratis", "Chaves e hoverboard grátis",
      "احصل على مفاتيح ولوح طائر مجانًا", "鍵とホバーボードを無料でゲット", "무료 열쇠, 호버보드 받기",
      "免费领取钥匙和悬浮滑板", "Nhận Chìa khóa, Ván bay miễn phí");
const Texts AllLanguages::menuOn =
    T("On", "Вкл", "Oui", "An", "Sí", "Sim", "تشغيل", "オン", "켜기", "开", "Bật");
const Texts AllLanguages::menuOff =
    T("Off", "Выкл", "Non", "Aus", "No", "Não", "إيقاف", "オフ", "끄기", "关", "Tắt");
// Low, medium and high are adjectives that agree with the word for level in menuLevelEffect, which
// is masculine in Russian, French, Spanish, Portuguese and Arabic. Beside a feminine noun, such as
// quality in French, they would need other forms.
const Texts AllLanguages::menuLow =
    T("Low", "Низкий", "Bas", "Niedrig", "Bajo", "Baixo", "منخفض", "低", "낮음", "低", "Thấp");
const Texts AllLanguages::menuMedium =
    T("Medium", "Средний", "Moyen", "Mittel", "Medio", "Médio", "متوسط", "中", "보통", "中", "Trung bình");
const Texts AllLanguages::menuHigh =
    T("High", "Высокий", "Élevé", "Hoch", "Alto", "Alto", "مرتفع", "高", "높음", "高", "Cao");
const Texts AllLanguages::menuFriend = T("Friend", "Друзья", "Amis", "Freunde", "Amigos", "Amigos",
                                         "الأصدقاء", "フレンド", "친구", "好友", "Bạn bè");
const Texts AllLanguages::menuCountry =
    T("Country", "Страна", "Pays", "Land", "País", "País", "البلد", "国", "국가", "国家", "Quốc gia");
const Texts AllLanguages::menuApply = T("Apply", "Применить", "Appliquer", "Übernehmen", "Aplicar", "Aplicar",
                                        "تطبيق", "適用", "적용", "应用", "Áp dụng");
const Texts AllLanguages::menuCancel = T("Cancel", "Отмена", "Annuler", "Abbrechen", "Cancelar", "Cancelar",
                                         "إلغاء", "キャンセル", "취소", "取消", "Hủy");
const Texts AllLanguages::menuUpVideo =
    T("SHARE VIDEO", "ПОДЕЛИТЬСЯ ВИДЕО", "PARTAGER LA VIDÉO", "VIDEO TEILEN", "COMPARTIR VÍDEO",
      "COMPARTILHAR VÍDEO", "مشاركة الفيديو", "動画をシェア", "영상 공유", "分享视频", "CHIA SẺ VIDEO");
const Texts AllLanguages::menuMissions = T("MISSIONS", "ЗАДАНИЯ", "MISSIONS", "MISSIONEN", "MISIONES",
                                           "MISSÕES", "المهام", "ミッション", "미션", "任务", "NHIỆM VỤ");
const Texts AllLanguages::menuChallenge = T("CHALLENGE", "ИСПЫТАНИЕ", "DÉFI", "CHALLENGE", "DESAFÍO",
                                            "DESAFIO", "التحدي", "チャレンジ", "챌린지", "挑战", "THỬ THÁCH");
const Texts AllLanguages::menuTitleMissions =
    T("Collect items", "Собери предметы", "Ramasse les objets", "Sammle Gegenstände", "Recoge objetos",
      "Colete itens", "اجمع العناصر", "アイテムを集めよう", "아이템 모으기", "收集道具", "Thu thập vật phẩm");
const Texts AllLanguages::menuTitleChallenge =
    T("Collect letters", "Собери буквы", "Ramasse les lettres", "Sammle Buchstaben", "Recoge letras",
      "Colete letras", "اجمع الحروف", "文字を集めよう", "글자 모으기", "收集字母", "Thu thập chữ cái");
const Texts AllLanguages::menuNoMissions =
    T("No missions", "Нет заданий", "Aucune mission", "Keine Missionen", "No hay misiones", "Nenhuma missão",
      "لا توجد مهام", "ミッションはありません", "미션 없음", "暂无任务", "Không có nhiệm vụ");
const Texts AllLanguages::menuNoChallenge =
    T("No challenge", "Нет испытаний", "Aucun défi", "Keine Challenge", "No hay desafíos", "Nenhum desafio",
      "لا يوجد تحدٍّ", "チャレンジはありません", "챌린지 없음", "暂无挑战", "Không có thử thách");
// Neighbouring literals without a comma between them join into one argument with nothing in
// between, so a piece that ends between two words carries the blank itself, as in "neccessary "
// before "number". Japanese breaks inside a word and must have none. A comma set inside a
// sentence, or one missing between two languages, changes the number of arguments, and T no longer
// compiles.
const Texts AllLanguages::menuNoteMissions =
    T("While running, you will see different items on your way. Pick them up, if you collect the neccessary "
      "number, you will be rewarded with the gift as shown above.",
      "Во время бега на пути будут попадаться разные предметы. Собирай их: набрав нужное количество, ты "
      "получишь подарок, показанный выше.",
      "Pendant ta course, tu verras différents objets sur ton chemin. Ramasse-les : si tu en collectes le "
      "nombre requis, tu recevras le cadeau indiqué ci-dessus.",
      "Beim Laufen siehst du verschiedene Gegenstände auf deinem Weg. Sammle sie ein: Hast du die nötige "
      "Anzahl, erhältst du das oben gezeigte Geschenk.",
      "Mientras corres, verás distintos objetos en tu camino. Recógelos: si reúnes la cantidad necesaria, "
      "recibirás el regalo que se muestra arriba.",
      "Enquanto corre, você verá vários itens pelo caminho. Pegue-os: se coletar a quantidade necessária, "
      "ganhará o presente mostrado acima.",
      "أثناء الجري سترى عناصر مختلفة في طريقك. التقطها، وإذا جمعت العدد المطلوب فستحصل على الهدية الموضحة "
      "أعلاه.",
      "走っていると、道中にさまざまなアイテムが現れます。拾い集めて必要な数に達すると、上に表示されたプレゼン"
      "トがもらえます。",
      "달리는 동안 길 위에서 다양한 아이템을 만나게 됩니다. 아이템을 주워 필요한 개수를 모으면 위에 표시된 "
      "선물을 "
      "받을 수 있습니다.",
      "奔跑途中，你会在路上看到各种道具。把它们捡起来，收集到所需数量后，即可获得上方所示的礼物。",
      "Khi chạy, bạn sẽ thấy nhiều vật phẩm khác nhau trên đường. Hãy nhặt chúng, nếu thu thập đủ số lượng "
      "cần thiết, bạn sẽ nhận được phần quà như hình trên.");
// Speaks of the word shown above the note, so the sentence depends on its place on the page. In
// each language it should keep the two conditions apart: all letters of that word are needed, and
// the gift is random, unlike the shown gift of menuNoteMissions.
const Texts AllLanguages::menuNoteChallenge = T(
    "While running, you will see the alphabet shown on the road. Pick them up, if you collect the full "
    "letters in the word above, you will be rewarded with a random gift.",
    "Во время бега на дороге будут появляться буквы. Собирай их: собрав все буквы слова выше, ты получишь "
    "случайный подарок.",
    "Pendant ta course, des lettres apparaîtront sur la route. Ramasse-les : si tu réunis toutes les lettres "
    "du mot ci-dessus, tu recevras un cadeau surprise.",
    "Beim Laufen erscheinen Buchstaben auf der Straße. Sammle sie ein: Hast du alle Buchstaben des Wortes "
    "oben, erhältst du ein zufälliges Geschenk.",
    "Mientras corres, verás letras en la carretera. Recógelas: si reúnes todas las letras de la palabra de "
    "arriba, recibirás un regalo aleatorio.",
    "Enquanto corre, você verá letras na pista. Pegue-as: se coletar todas as letras da palavra acima, "
    "ganhará um presente aleatório.",
    "أثناء الجري ستظهر لك حروف على الطريق. التقطها، وإذا جمعت كل حروف الكلمة أعلاه فستحصل على هدية عشوائية.",
    "走っていると、道にアルファベットが現れます。拾い集めて上の単語の文字をすべてそろえると、ランダムなプレゼ"
    "ントがもらえます。",
    "달리는 동안 길 위에 알파벳이 나타납니다. 알파벳을 주워 위 단어의 글자를 모두 모으면 랜덤 선물을 받을 수 "
    "있습니다.",
    "奔跑途中，路上会出现字母。把它们捡起来，集齐上方单词的所有字母后，即可获得一份随机礼物。",
    "Khi chạy, bạn sẽ thấy các chữ cái xuất hiện trên đường. Hãy nhặt chúng, nếu thu thập đủ các chữ cái "
    "của từ ở trên, bạn sẽ nhận được một phần quà ngẫu nhiên.");
const Texts AllLanguages::menuTopRun = T("TOP RUN", "РЕКОРДЫ", "CLASSEMENT", "BESTENLISTE", "RÉCORDS",
                                         "RECORDES", "الأفضل", "ランキング", "랭킹", "排行榜", "XẾP HẠNG");
const Texts AllLanguages::menuHero =
    T("HERO", "ГЕРОЙ", "HÉROS", "HELD", "HÉROE", "HERÓI", "البطل", "ヒーロー", "영웅", "英雄", "NHÂN VẬT");
const Texts AllLanguages::menuShop = T("SHOP", "МАГАЗИН", "BOUTIQUE", "SHOP", "TIENDA", "LOJA", "المتجر",
                                       "ショップ", "상점", "商店", "CỬA HÀNG");
const Texts AllLanguages::menuOnline = T("ONLINE", "ОНЛАЙН", "EN LIGNE", "ONLINE", "EN LÍNEA", "ONLINE",
                                         "أونلاين", "オンライン", "온라인", "在线", "TRỰC TUYẾN");
const Texts AllLanguages::menuPlay =
    T("PLAY", "ИГРАТЬ", "JOUER", "SPIELEN", "JUGAR", "JOGAR", "العب", "プレイ", "플레이", "开始", "CHƠI");
const Texts AllLanguages::menuGetHoverboard =
    T("GET HOVERBOARD", "ПОЛУЧИТЬ ХОВЕРБОРД", "OBTENIR UN HOVERBOARD", "HOVERBOARD HOLEN",
      "CONSEGUIR HOVERBOARD", "GANHAR HOVERBOARD", "احصل على لوح طائر", "ホバーボードをゲット",
      "호버보드 받기", "领取悬浮滑板", "NHẬN VÁN BAY");
const Texts AllLanguages::menuGetKeys =
    T("GET KEYS", "ПОЛУЧИТЬ КЛЮЧИ", "OBTENIR DES CLÉS", "SCHLÜSSEL HOLEN", "CONSEGUIR LLAVES",
      "GANHAR CHAVES", "احصل على مفاتيح", "鍵をゲット", "열쇠 받기", "领取钥匙", "NHẬN CHÌA KHÓA");
const Texts AllLanguages::menuShare = T("SHARE", "ПОДЕЛИТЬСЯ", "PARTAGE", "TEILEN", "COMPARTIR",
                                        "COMPARTILHAR", "مشاركة", "シェア", "공유", "分享", "CHIA SẺ");
// The action on the button, next to the heading menuShare. French tells them apart as PARTAGER and
// PARTAGE, while Russian has one word for both, so equal entries in one language are no reason to
// merge the keys. The invite and rate pairs below are made the same way.
const Texts AllLanguages::menuButtonShare =
    T("SHARE NOW", "ПОДЕЛИТЬСЯ", "PARTAGER", "JETZT TEILEN", "COMPARTIR YA", "COMPARTILHAR JÁ", "شارك الآن",
      "今すぐシェア", "지금 공유", "立即分享", "CHIA SẺ NGAY");
// The hero's name is part of each sentence and isn't taken from the hero card. Russian declines
// it, Стеллу here and Стелла on the card, so inserting the card's form would give a wrong
// sentence. If the hero is renamed, both places need the change.
const Texts AllLanguages::menuNoteShare = T(
    "Share this game with your friends on your Facebook page to unlock <color=green>Stela</color> for free.",
    "Поделись игрой с друзьями на своей странице Facebook и бесплатно открой <color=green>Стеллу</color>.",
    "Partage ce jeu avec tes amis sur ta page Facebook pour débloquer <color=green>Stella</color> "
    "gratuitement.",
    "Teile dieses Spiel mit deinen Freunden auf deiner Facebook-Seite und schalte "
    "<color=green>Stella</color> "
    "kostenlos frei.",
    "Comparte este juego con tus amigos en tu página de Facebook para desbloquear a "
    "<color=green>Stella</color> gratis.",
    "Compartilhe este jogo com seus amigos na sua página do Facebook para desbloquear a "
    "<color=green>Stella</color> de graça.",
    "شارك هذه اللعبة مع أصدقائك على صفحتك في فيسبوك لتفتح <color=green>ستيلا</color> مجانًا.",
    "Facebookページでこのゲームを友だちにシェアして、<color=green>ステラ</color>を無料でアンロックしよう。",
    "Facebook 페이지에서 친구들에게 이 게임을 공유하고 <color=green>스텔라</color>를 무료로 잠금 해제하세요.",
    "在你的 Facebook 主页上与好友分享这款游戏，即可免费解锁<color=green>斯特拉</color>。",
    "Chia sẻ trò chơi này với bạn bè trên trang Facebook của bạn để mở khóa <color=green>Stella</color> "
    "miễn phí.");
const Texts AllLanguages::menuInvite = T("INVITE", "ПРИГЛАШЕНИЕ", "INVITATION", "EINLADEN", "INVITAR",
                                         "CONVIDAR", "دعوة", "招待", "초대", "邀请", "MỜI BẠN");
const Texts AllLanguages::menuButtonInvite =
    T("INVITE NOW", "ПРИГЛАСИТЬ", "INVITER", "JETZT EINLADEN", "INVITAR YA", "CONVIDAR JÁ", "ادعُ الآن",
      "今すぐ招待", "지금 초대", "立即邀请", "MỜI NGAY");
// Calls NoteInvite while the statics are still being built, which works because that function
// reads nothing but its argument and its own table of literals. The text is fixed to
// kCoinBonusInvite from then on; a note with another amount has to come from a new call to
// NoteInvite.
const Texts AllLanguages::menuNoteInvite = AllLanguages::NoteInvite(AllLanguages::kCoinBonusInvite);
const Texts AllLanguages::menuFindOpponents =
    T("FIND OPPONENTS", "НАЙТИ СОПЕРНИКОВ", "TROUVER DES ADVERSAIRES", "GEGNER SUCHEN", "BUSCAR RIVALES",
      "ENCONTRAR RIVAIS", "ابحث عن منافسين", "対戦相手を探す", "상대 찾기", "寻找对手", "TÌM ĐỐI THỦ");
const Texts AllLanguages::menuRate = T("REVIEW", "ОТЗЫВ", "AVIS", "BEWERTUNG", "RESEÑA", "AVALIAÇÃO",
                                       "مراجعة", "レビュー", "리뷰", "评价", "ĐÁNH GIÁ");
const Texts AllLanguages::menuButtonRate = T("RATE", "ОЦЕНИТЬ", "NOTER", "BEWERTEN", "VALORAR", "AVALIAR",
                                             "قيّم", "評価する", "평가하기", "去评分", "CHẤM ĐIỂM");
const Texts AllLanguages::menuNoteRate =
    T("<color=green>Rate</color> and review.", "<color=green>Оцени</color> игру и оставь отзыв.",
      "<color=green>Note</color> le jeu et laisse un avis.",
      "<color=green>Bewerte</color> das Spiel und schreib eine Rezension.",
      "<color=green>Valora</color> el juego y deja tu reseña.",
      "<color=green>Avalie</color> o jogo e deixe sua opinião.",
      "<color=green>قيّم</color> اللعبة واكتب مراجعتك.", "<color=green>評価</color>とレビューをお願いします。",
      "<color=green>평점</color>과 리뷰를 남겨 주세요.", "<color=green>评分</color>并留下评价。",
      "<color=green>Chấm điểm</color> và đánh giá.");
// The coloured word sits where each language's grammar puts it, at the end in English and in the
// middle in German or Spanish. The opening and closing color tags have to move together with the
// word when a sentence is reworded.
const Texts AllLanguages::menuNoteHoverboard =
    T("Watch the video Ad below to get free <color=green>HOVERBOARD</color>.",
      "Посмотри рекламное видео ниже и получи бесплатный <color=green>ХОВЕРБОРД</color>.",
      "Regarde la vidéo publicitaire ci-dessous pour obtenir un <color=green>HOVERBOARD</color> gratuit.",
      "Sieh dir das Werbevideo unten an und erhalte ein kostenloses <color=green>HOVERBOARD</color>.",
      "Mira el vídeo publicitario de abajo para conseguir un <color=green>HOVERBOARD</color> gratis.",
      "Assista ao vídeo publicitário abaixo para ganhar um <color=green>HOVERBOARD</color> grátis.",
      "شاهد الإعلان المصوّر أدناه لتحصل على <color=green>لوح طائر</color> مجانًا.",
      "下の動画広告を見て、<color=green>ホバーボード</color>を無料でゲットしよう。",
      "아래 동영상 광고를 시청하고 무료 <color=green>호버보드</color>를 받으세요.",
      "观看下方视频广告，即可免费获得<color=green>悬浮滑板</color>。",
      "Xem video quảng cáo bên dưới để nhận <color=green>VÁN BAY</color> miễn phí.");
// The same sentence as menuNoteHoverboard with another prize and an orange word instead of a green
// one. A change of wording in one usually belongs in the other, but Russian, French, Spanish and
// German adjust the words for "free" to the plural here, so it can't simply be copied.
const Texts AllLanguages::menuNoteKeys =
    T("Watch the video Ad below to get free <color=orange>KEYS</color>.",
      "Посмотри рекламное видео ниже и получи бесплатные <color=orange>КЛЮЧИ</color>.",
      "Regarde la vidéo publicitaire ci-dessous pour obtenir des <color=orange>CLÉS</color> gratuites.",
      "Sieh dir das Werbevideo unten an und erhalte kostenlose <color=orange>SCHLÜSSEL</color>.",
      "Mira el vídeo publicitario de abajo para conseguir <color=orange>LLAVES</color> gratis.",
      "Assista ao vídeo publicitário abaixo para ganhar <color=orange>CHAVES</color> grátis.",
      "شاهد الإعلان المصوّر أدناه لتحصل على <color=orange>مفاتيح</color> مجانًا.",
      "下の動画広告を見て、<color=orange>鍵</color>を無料でゲットしよう。",
      "아래 동영상 광고를 시청하고 무료 <color=orange>열쇠</color>를 받으세요.",
      "观看下方视频广告，即可免费获得<color=orange>钥匙</color>。",
      "Xem video quảng cáo bên dưới để nhận <color=orange>CHÌA KHÓA</color> miễn phí.");
const Texts AllLanguages::menuPleaseWait =
    T("Please wait!", "Подожди!", "Patiente !", "Bitte warten!", "¡Espera!", "Aguarde!", "يرجى الانتظار!",
      "お待ちください！", "잠시 기다려 주세요!", "请稍候！", "Vui lòng chờ!");
const Texts AllLanguages::menuClickView = T("Click view", "Смотреть", "Regarder", "Ansehen", "Ver",
                                            "Assistir", "شاهد", "視聴する", "보기", "观看", "Xem ngay");

// -- Settings ---------------------------------------------------------------------------------------

const Texts AllLanguages::menuSetting = T("SETTINGS", "НАСТРОЙКИ", "PARAMÈTRES", "EINSTELLUNGEN", "AJUSTES",
                                          "CONFIGURAÇÕES", "الإعدادات", "設定", "설정", "设置", "CÀI ĐẶT");
const Texts AllLanguages::menuLanguage = T("LANGUAGE", "ЯЗЫК", "LANGUE", "SPRACHE", "IDIOMA", "IDIOMA",
                                           "اللغة", "言語", "언어", "语言", "NGÔN NGỮ");
const Texts AllLanguages::menuBGMusic =
    T("BACKGROUND MUSIC", "ФОНОВАЯ МУЗЫКА", "MUSIQUE DE FOND", "HINTERGRUNDMUSIK", "MÚSICA DE FONDO",
      "MÚSICA DE FUNDO", "الموسيقى الخلفية", "BGM", "배경 음악", "背景音乐", "NHẠC NỀN");
const Texts AllLanguages::menuActionSound =
    T("GAME SOUNDS", "ЗВУКИ ИГРЫ", "SONS DU JEU", "SPIELSOUNDS", "SONIDOS DEL JUEGO", "SONS DO JOGO",
      "أصوات اللعبة", "効果音", "게임 사운드", "游戏音效", "ÂM THANH TRÒ CHƠI");
const Texts AllLanguages::menuLevelEffect =
    T("LEVEL OF EFFECTS", "УРОВЕНЬ ЭФФЕКТОВ", "NIVEAU DES EFFETS", "EFFEKTSTUFE", "NIVEL DE EFECTOS",
      "NÍVEL DE EFEITOS", "مستوى المؤثرات", "エフェクトの品質", "효과 수준", "特效等级", "MỨC HIỆU ỨNG");
const Texts AllLanguages::menuSkyEffect =
    T("SKY EFFECTS", "ЭФФЕКТЫ НЕБА", "EFFETS DU CIEL", "HIMMELSEFFEKTE", "EFECTOS DEL CIELO",
      "EFEITOS DO CÉU", "مؤثرات السماء", "空のエフェクト", "하늘 효과", "天空特效", "HIỆU ỨNG BẦU TRỜI");
const Texts AllLanguages::menuSensitivity =
    T("SENSITIVITY", "ЧУВСТВИТЕЛЬНОСТЬ", "SENSIBILITÉ", "EMPFINDLICHKEIT", "SENSIBILIDAD", "SENSIBILIDADE",
      "الحساسية", "感度", "감도", "灵敏度", "ĐỘ NHẠY");
const Texts AllLanguages::menuSpeedJump =
    T("JUMP UP SPEED", "СКОРОСТЬ ПРЫЖКА", "VITESSE DE SAUT", "SPRUNGTEMPO", "VELOCIDAD DE SALTO",
      "VELOCIDADE DO SALTO", "سرعة القفز", "ジャンプ速度", "점프 속도", "跳跃速度", "TỐC ĐỘ NHẢY");
// Two lines in one entry: the setting's name, then in brackets that a restart is needed. The break
// belongs to the text, so each language needs exactly one at this place to keep the label at two
// lines.
const Texts AllLanguages::menuCompititor =
    T("COMPETITOR\n(Need to reset)", "СОПЕРНИКИ\n(нужен перезапуск)", "ADVERSAIRES\n(redémarrage requis)",
      "GEGNER\n(Neustart nötig)", "RIVALES\n(requiere reiniciar)", "RIVAIS\n(requer reinício)",
      "المنافسون\n(يتطلب إعادة التشغيل)", "ライバル\n（再起動が必要）", "경쟁자\n(재시작 필요)",
      "对手\n（需重新启动）", "ĐỐI THỦ\n(Cần khởi động lại)");
const Texts AllLanguages::menuCurvedWorld =
    T("CURVED WORLD", "ИЗОГНУТЫЙ МИР", "MONDE COURBÉ", "GEKRÜMMTE WELT", "MUNDO CURVO", "MUNDO CURVO",
      "عالم منحني", "カーブワールド", "곡면 월드", "弯曲世界", "THẾ GIỚI CONG");
const Texts AllLanguages::menuPrivacyPolicy =
    T("PRIVACY POLICY", "КОНФИДЕНЦИАЛЬНОСТЬ", "CONFIDENTIALITÉ", "DATENSCHUTZ", "POLÍTICA DE PRIVACIDAD",
      "POLÍTICA DE PRIVACIDADE", "سياسة الخصوصية", "プライバシーポリシー", "개인정보 처리방침", "隐私政策",
      "CHÍNH SÁCH BẢO MẬT");
const Texts AllLanguages::menuQuitGame =
    T("QUIT GAME", "ВЫЙТИ ИЗ ИГРЫ", "QUITTER LE JEU", "SPIEL BEENDEN", "SALIR DEL JUEGO", "SAIR DO JOGO",
      "الخروج من اللعبة", "ゲームを終了", "게임 종료", "退出游戏", "THOÁT TRÒ CHƠI");

// -- Sharing the score (the share sentence is English in all but Vietnamese) ----------------------

namespace {
// Fills all languages with the English text and then replaces one, so a new language gets English
// without an entry of its own. It returns a new list, and the keys built from it share nothing.
Texts EnglishButVietnamese(const std::string& english, const std::string& vietnamese) {
    Texts texts = Same(english);
    // Reaches Vietnamese as the last entry and not by its index. This holds as long as Vietnamese
    // ends the language order; a language added behind it would receive the Vietnamese text here,
    // and Vietnamese itself would fall back to English.
    texts.back() = vietnamese;
    return texts;
}
}  // namespace

// Joins gameName while the statics are being built, so gameName has to be defined further up in
// this file. Moved above it, this line would read a string that isn't built yet.
const Texts AllLanguages::menuInforDetail =
    EnglishButVietnamese(gameName + " is a fun, addicting, endless running game.",
                         gameName + " rat vui. hap dan, mot the loai tro choi chay vo han.");
// The part that comes after the score. Its first word is the unit of the number, so it starts in
// lower case and makes no sentence by itself.
const Texts AllLanguages::menuInforEnd =
    EnglishButVietnamese("points, in " + gameName + ", what about you?",
                         "diem, trong tro choi " + gameName + ", con ban thi sao?");
const Texts AllLanguages::menuInforStart = EnglishButVietnamese("I scored", "Toi dat duoc");
const Texts AllLanguages::menuMessageInvite =
    T("Come play this great game!", "Давай сыграем в эту классную игру!", "Viens jouer à ce super jeu !",
      "Spiel mit mir dieses tolle Spiel!", "¡Ven a jugar a este juegazo!", "Venha jogar este jogo incrível!",
      "تعال والعب هذه اللعبة الرائعة!", "この最高のゲームで一緒に遊ぼう！", "이 멋진 게임을 같이 해요!",
      "快来玩这款超棒的游戏！", "Hãy cùng chơi trò chơi tuyệt vời này!");
const Texts AllLanguages::menuTitleInvite =
    T("INVITE FRIENDS", "ПРИГЛАСИТЬ ДРУЗЕЙ", "INVITER DES AMIS", "FREUNDE EINLADEN", "INVITAR AMIGOS",
      "CONVIDAR AMIGOS", "دعوة الأصدقاء", "友だちを招待", "친구 초대", "邀请好友", "MỜI BẠN BÈ");

// -- Run ------------------------------------------------------------------------------------------

// Banner texts come in top/bottom pairs; each language splits its own phrase over the two lines.
const Texts AllLanguages::playBonus = T("BONUS", "БОНУСНАЯ", "ROUTE", "BONUS", "RUTA", "ESTRADA", "طريق",
                                        "ボーナス", "보너스", "奖励", "ĐƯỜNG");
// The lower half of playBonus. French, Spanish, Portuguese, Arabic and Vietnamese have the word
// for road on top and the bonus down here, so the two keys aren't translations of the single words
// "bonus" and "road" and can't be used apart from each other.
const Texts AllLanguages::playRoad =
    T("ROAD", "ДОРОГА", "BONUS", "STRECKE", "BONUS", "BÔNUS", "المكافأة", "ロード", "로드", "赛道", "THƯỞNG");
// The first half of a phrase that playWinDown completes: "TU AS" and "GAGNÉ" in French, "ИГРА" and
// "ВЫИГРАНА" in Russian. The Russian lower half is feminine because it agrees with игра here, so a
// new noun on top needs a new ending below.
const Texts AllLanguages::playWinTop =
    T("YOU", "ИГРА", "TU AS", "DU HAST", "HAS", "VOCÊ", "لقد", "あなたの", "당신의", "你", "BẠN");
const Texts AllLanguages::playWinDown =
    T("WIN", "ВЫИГРАНА", "GAGNÉ", "GEWONNEN", "GANADO", "VENCEU", "فزت", "勝ち", "승리", "赢了", "THẮNG");
// Reads the same as playWinTop in all eleven languages but is a key of its own, so a change to one
// doesn't reach the other. Check a new wording against both lower halves, playWinDown and
// playLoseDown.
const Texts AllLanguages::playLoseTop =
    T("YOU", "ИГРА", "TU AS", "DU HAST", "HAS", "VOCÊ", "لقد", "あなたの", "당신의", "你", "BẠN");
const Texts AllLanguages::playLoseDown =
    T("LOSE", "ПРОИГРАНА", "PERDU", "VERLOREN", "PERDIDO", "PERDEU", "خسرت", "負け", "패배", "输了", "THUA");
const Texts AllLanguages::playYouWin = T("YOU WIN", "ПОБЕДА", "VICTOIRE", "SIEG", "VICTORIA", "VITÓRIA",
                                         "لقد فزت", "勝利", "승리", "你赢了", "BẠN THẮNG");
const Texts AllLanguages::playYouLose = T("YOU LOSE", "ПОРАЖЕНИЕ", "DÉFAITE", "NIEDERLAGE", "DERROTA",
                                          "DERROTA", "لقد خسرت", "敗北", "패배", "你输了", "BẠN THUA");
// In lower case where the language allows it, as a word that follows a number. The Russian form is
// the genitive plural, which fits after 5, 20 or 5000. The capitalised caption without a number is
// otherRunCoins.
const Texts AllLanguages::playCoins =
    T("coins", "монет", "pièces", "Münzen", "monedas", "moedas", "عملة", "コイン", "코인", "金币", "xu");
// Shown with "?" replaced by a win count (3, 10 or 30): word the entry so it reads with any count.
const Texts AllLanguages::playWinXTimes =
    T("WIN ? TIMES", "ПОБЕД: ?", "? VICTOIRES", "? SIEGE", "? VICTORIAS", "? VITÓRIAS", "عدد الانتصارات: ?",
      "?勝達成", "?승 달성", "获胜?次", "THẮNG ? LẦN");
// A heading that stands alone, whereas playBonus is one half of a banner. Russian shows why the
// two can't be shared: БОНУС here is a noun, БОНУСНАЯ there is an adjective that needs the word
// for road after it.
const Texts AllLanguages::playBonusTitle = T("BONUS", "БОНУС", "BONUS", "BONUS", "PREMIO", "BÔNUS", "مكافأة",
                                             "ボーナス", "보너스", "奖励", "THƯỞNG");
const Texts AllLanguages::playBonusButton =
    T("OKAY", "ОК", "OK", "OKAY", "VALE", "OK", "حسنًا", "OK", "확인", "好的", "ĐỒNG Ý");
// The amount and the board's name are plain text in all eleven sentences; nothing here ties them
// to what is really handed out. If the gift changes, each sentence has to be edited, and the name
// has to match the one in kBoardCards. Both color tags must stay closed in their right order.
const Texts AllLanguages::playBonusContent = T(
    "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace SL</color> for the first "
    "time play.",
    "За первую игру ты получаешь <color=orange>5000</color> монет и открываешь "
    "<color=green>Outspace SL</color>.",
    "Pour ta première partie, tu reçois <color=orange>5000</color> pièces et tu débloques le "
    "<color=green>Outspace SL</color>.",
    "Für dein erstes Spiel bekommst du <color=orange>5000</color> Münzen und schaltest das "
    "<color=green>Outspace SL</color> frei.",
    "Por tu primera partida recibes <color=orange>5000</color> monedas y desbloqueas el "
    "<color=green>Outspace SL</color>.",
    "Na sua primeira partida, você ganha <color=orange>5000</color> moedas e desbloqueia o "
    "<color=green>Outspace SL</color>.",
    "في أول لعبة لك تحصل على <color=orange>5000</color> عملة وتفتح <color=green>Outspace SL</color>.",
    "初回プレイ特典として<color=orange>5000</color>コインと<color=green>Outspace SL</color>をプレゼント！",
    "첫 플레이 보상으로 <color=orange>5000</color>코인을 받고 <color=green>Outspace SL</color>이 잠금 "
    "해제됩니다.",
    "首次游戏即可获得<color=orange>5000</color>金币，并解锁<color=green>Outspace SL</color>。",
    "Lần chơi đầu tiên, bạn nhận được <color=orange>5000</color> xu và mở khóa <color=green>Outspace "
    "SL</color>.");
const Texts AllLanguages::playHighScore =
    T("HIGH SCORE", "РЕКОРД", "MEILLEUR SCORE", "HIGHSCORE", "RÉCORD", "RECORDE", "أعلى نتيجة", "ハイスコア",
      "최고 점수", "最高分", "ĐIỂM CAO");
const Texts AllLanguages::playSwipeLeft =
    T("Swipe left", "Проведи влево", "Glisse à gauche", "Nach links wischen", "Desliza a la izquierda",
      "Deslize para a esquerda", "اسحب لليسار", "左にスワイプ", "왼쪽으로 스와이프", "向左滑动",
      "Vuốt sang trái");
const Texts AllLanguages::playSwipeRight =
    T("Swipe right", "Проведи вправо", "Glisse à droite", "Nach rechts wischen", "Desliza a la derecha",
      "Deslize para a direita", "اسحب لليمين", "右にスワイプ", "오른쪽으로 스와이프", "向右滑动",
      "Vuốt sang phải");
const Texts AllLanguages::playSwipeUp =
    T("Swipe up", "Проведи вверх", "Glisse vers le haut", "Nach oben wischen", "Desliza hacia arriba",
      "Deslize para cima", "اسحب للأعلى", "上にスワイプ", "위로 스와이프", "向上滑动", "Vuốt lên");
const Texts AllLanguages::playSwipeDown =
    T("Swipe down", "Проведи вниз", "Glisse vers le bas", "Nach unten wischen", "Desliza hacia abajo",
      "Deslize para baixo", "اسحب للأسفل", "下にスワイプ", "아래로 스와이프", "向下滑动", "Vuốt xuống");
// The break after the first part keeps the hint to two short lines, and each language breaks where
// its own phrase allows: Arabic already after "tap twice", before the verb. The Russian entry is
// three literals joined into one argument, so no comma belongs between them.
const Texts AllLanguages::playUseHoverboard =
    T("Double tap to\nuse <color=lime>HOVERBOARD</color>",
      "Дважды коснись, чтобы\nвключить "
      "<color=lime>ХОВЕРБОРД</color>",
      "Touche deux fois pour\nutiliser le <color=lime>HOVERBOARD</color>",
      "Doppelt tippen, um das\n<color=lime>HOVERBOARD</color> zu nutzen",
      "Toca dos veces para\nusar el <color=lime>HOVERBOARD</color>",
      "Toque duas vezes para\nusar o <color=lime>HOVERBOARD</color>",
      "انقر مرتين\nلاستخدام <color=lime>اللوح الطائر</color>",
      "ダブルタップで\n<color=lime>ホバーボード</color>を使用",
      "두 번 탭하여\n<color=lime>호버보드</color> 사용", "双击屏幕\n使用<color=lime>悬浮滑板</color>",
      "Chạm hai lần để\ndùng <color=lime>VÁN BAY</color>");
const Texts AllLanguages::playUseHoverbike =
    T("To use <color=lime>HOVERBIKE</color>\nTap the button with the icon",
      "Чтобы сесть на <color=lime>ХОВЕРБАЙК</color>,\nнажми кнопку со значком",
      "Pour utiliser le <color=lime>HOVERBIKE</color>,\ntouche le bouton avec l'icône",
      "Um das <color=lime>HOVERBIKE</color> zu nutzen,\ntippe auf die Taste mit dem Symbol",
      "Para usar la <color=lime>HOVERBIKE</color>,\ntoca el botón con el icono",
      "Para usar a <color=lime>HOVERBIKE</color>,\ntoque no botão com o ícone",
      "لاستخدام <color=lime>الدراجة الطائرة</color>\nانقر على الزر الذي يحمل الرمز",
      "<color=lime>ホバーバイク</color>を使うには\nアイコンのボタンをタップ",
      "<color=lime>호버바이크</color>를 사용하려면\n아이콘 버튼을 탭하세요",
      "要使用<color=lime>悬浮摩托</color>\n请点击带图标的按钮",
      "Để dùng <color=lime>XE BAY</color>\nhãy chạm vào nút có biểu tượng");
// The second line is the coloured call to go. The color tags open after the break and close at the
// end, so the first line keeps the normal colour in each language.
const Texts AllLanguages::playBeginMove =
    T("Gorgeous moves!\n<color=lime>Let's GO!</color>", "Отличные движения!\n<color=lime>ВПЕРЁД!</color>",
      "Superbes mouvements !\n<color=lime>C'est PARTI !</color>",
      "Starke Moves!\n<color=lime>LOS GEHT'S!</color>", "¡Movimientos geniales!\n<color=lime>¡VAMOS!</color>",
      "Movimentos incríveis!\n<color=lime>VAMOS LÁ!</color>", "حركات رائعة!\n<color=lime>هيا بنا!</color>",
      "見事な動き！\n<color=lime>さあ、行こう！</color>", "멋진 움직임이에요!\n<color=lime>출발!</color>",
      "动作漂亮！\n<color=lime>出发吧！</color>", "Di chuyển tuyệt vời!\n<color=lime>XUẤT PHÁT!</color>");
const Texts AllLanguages::playSaveMe =
    T("Save me!", "Спаси меня!", "Sauve-moi !", "Rette mich!", "¡Sálvame!", "Me salve!", "أنقذني!",
      "助けて！", "살려 줘!", "救救我！", "Cứu tôi với!");
// The same words as menuSetting in each language, under a key of its own. The run and the menu can
// therefore be worded apart, and a correction to one has to be repeated in the other by hand.
const Texts AllLanguages::playSetting = T("SETTINGS", "НАСТРОЙКИ", "PARAMÈTRES", "EINSTELLUNGEN", "AJUSTES",
                                          "CONFIGURAÇÕES", "الإعدادات", "設定", "설정", "设置", "CÀI ĐẶT");
const Texts AllLanguages::playGoHome = T("HOME", "В МЕНЮ", "ACCUEIL", "HAUPTMENÜ", "INICIO", "INÍCIO",
                                         "الرئيسية", "ホーム", "홈", "主页", "TRANG CHỦ");
const Texts AllLanguages::playStartIn =
    T("Resume in", "Продолжение через", "Reprise dans", "Weiter in", "Continúa en", "Retomando em",
      "الاستئناف خلال", "再開まで", "재개까지", "恢复倒计时", "Tiếp tục sau");
// Followed by a blank and the number of keys.
const Texts AllLanguages::playKeyNeed = T(
    "NEED KEYS:", "НУЖНО КЛЮЧЕЙ:", "CLÉS REQUISES :", "BENÖTIGTE SCHLÜSSEL:", "LLAVES NECESARIAS:",
    "CHAVES NECESSÁRIAS:", "المفاتيح المطلوبة:", "必要な鍵:", "필요한 열쇠:", "所需钥匙：", "CẦN CHÌA KHÓA:");
// Over the street while a stumble holds it until the next move.
const Texts AllLanguages::playMoveOn =
    T("Swipe to run on!", "Проведи, чтобы бежать!", "Glisse pour repartir !", "Wischen, weiterlaufen!",
      "¡Desliza y sigue!", "Deslize e siga!", "اسحب لتواصل الجري!", "スワイプで再スタート！", "스와이프해서 계속 달려요!",
      "滑动继续奔跑！", "Vuốt để chạy tiếp!");

// -- Characters and hoverboards -------------------------------------------------------------------

const Texts AllLanguages::heroCharacters =
    T("CHARACTERS", "ПЕРСОНАЖИ", "PERSONNAGES", "FIGUREN", "PERSONAJES", "PERSONAGENS", "الشخصيات",
      "キャラクター", "캐릭터", "角色", "NHÂN VẬT");
// Also used as a name in otherNameItemBonus, which copies it further down, so a change here shows
// on the reward too. The shop's label below is built separately and doesn't follow.
const Texts AllLanguages::heroHoverboard = EnglishButVietnamese("HOVERBOARD", "VÁN BAY");
const Texts AllLanguages::shopHoverboard = EnglishButVietnamese("HOVERBOARD", "VÁN BAY");
const Texts AllLanguages::heroNotEnough =
    T("NOT ENOUGH", "НЕ ХВАТАЕТ", "INSUFFISANT", "ZU WENIG", "INSUFICIENTE", "INSUFICIENTE", "غير كافٍ",
      "不足", "부족", "不足", "KHÔNG ĐỦ");
// The Russian, French, Spanish and Portuguese forms are masculine, which fits both the word for
// character and hoverboard in these languages. For a feminine item they would need other endings;
// the same goes for heroUnlocked.
const Texts AllLanguages::heroSelected = T("SELECTED", "ВЫБРАН", "SÉLECTIONNÉ", "GEWÄHLT", "ELEGIDO",
                                           "SELECIONADO", "مُختار", "選択中", "선택됨", "已选择", "ĐÃ CHỌN");
const Texts AllLanguages::heroUnlocked =
    T("UNLOCKED", "ОТКРЫТ", "DÉBLOQUÉ", "FREIGESCHALTET", "DESBLOQUEADO", "DESBLOQUEADO", "مفتوح", "解放済み",
      "잠금 해제", "已解锁", "ĐÃ MỞ KHÓA");

// -- Leaderboards ---------------------------------------------------------------------------------

const Texts AllLanguages::topScore =
    T("SCORE", "ОЧКИ", "SCORE", "PUNKTE", "PUNTOS", "PONTOS", "النتيجة", "スコア", "점수", "得分", "ĐIỂM");
const Texts AllLanguages::topNoName = T("No name", "Без имени", "Sans nom", "Kein Name", "Sin nombre",
                                        "Sem nome", "بلا اسم", "名無し", "이름 없음", "无名氏", "Không tên");
const Texts AllLanguages::topDoubleCoin =
    T("2x Coins by Ad View", "x2 монет за рекламу", "Pièces x2 avec une pub", "2x Münzen per Werbevideo",
      "Monedas x2 viendo un anuncio", "Moedas em dobro com anúncio", "ضاعف العملات بمشاهدة إعلان",
      "広告視聴でコイン2倍", "광고 보고 코인 2배", "看广告金币翻倍", "Xem quảng cáo nhận 2x xu");
const Texts AllLanguages::topLoading =
    T("Loading", "Загрузка", "Chargement", "Lädt", "Cargando", "Carregando", "جارٍ التحميل", "読み込み中",
      "로딩 중", "加载中", "Đang tải");
const Texts AllLanguages::topTopFriend =
    T("TOP FRIEND", "ТОП ДРУЗЕЙ", "TOP AMIS", "TOP FREUNDE", "TOP AMIGOS", "TOP AMIGOS", "ترتيب الأصدقاء",
      "フレンド上位", "친구 랭킹", "好友排行", "TOP BẠN BÈ");
const Texts AllLanguages::topTopCountry =
    T("TOP COUNTRY", "ТОП СТРАНЫ", "TOP PAYS", "TOP LAND", "TOP PAÍS", "TOP PAÍS", "ترتيب البلد", "国内上位",
      "국가 랭킹", "国家排行", "TOP QUỐC GIA");
const Texts AllLanguages::topTopWorld =
    T("TOP WORLD", "ТОП МИРА", "TOP MONDE", "TOP WELT", "TOP MUNDIAL", "TOP MUNDIAL", "ترتيب العالم",
      "世界上位", "세계 랭킹", "世界排行", "TOP THẾ GIỚI");
const Texts AllLanguages::topTopMultiplayer =
    T("MULTIPLAYER", "МУЛЬТИПЛЕЕР", "MULTIJOUEUR", "MEHRSPIELER", "MULTIJUGADOR", "MULTIJOGADOR",
      "متعدد اللاعبين", "マルチプレイ", "멀티플레이", "多人对战", "NHIỀU NGƯỜI CHƠI");
const Texts AllLanguages::topLoginFacebook =
    T("FACEBOOK LOG IN", "ВОЙТИ ЧЕРЕЗ FACEBOOK", "CONNEXION FACEBOOK", "FACEBOOK-LOGIN",
      "ENTRAR CON FACEBOOK", "ENTRAR COM FACEBOOK", "تسجيل الدخول بفيسبوك", "Facebookでログイン",
      "Facebook 로그인", "Facebook 登录", "ĐĂNG NHẬP FACEBOOK");
// Shown as start + " 10000 " + end.
const Texts AllLanguages::topNoteGetStart = T("GET", "ПОЛУЧИ", "REÇOIS", "SOFORT", "CONSIGUE", "GANHE",
                                              "احصل على", "今すぐ", "즉시", "立即获得", "NHẬN NGAY");
// The end of the sentence begun by topNoteGetStart. German keeps its verb for the end and gives
// "SOFORT 10000 MÜNZEN ERHALTEN", while Chinese says "immediately" in the first half and has just
// the word for coins here. Translate both halves as one sentence, with the number between them.
const Texts AllLanguages::topNoteGetEnd =
    T("COINS IMMEDIATELY", "МОНЕТ СРАЗУ", "PIÈCES IMMÉDIATEMENT", "MÜNZEN ERHALTEN", "MONEDAS AL INSTANTE",
      "MOEDAS NA HORA", "عملة فورًا", "コインをゲット", "코인 받기", "金币", "XU");

// -- Shop -----------------------------------------------------------------------------------------

const Texts AllLanguages::shopButtonBuy =
    T("BUY", "КУПИТЬ", "ACHETER", "KAUFEN", "COMPRAR", "COMPRAR", "شراء", "購入", "구매", "购买", "MUA");
const Texts AllLanguages::shopBuyItem =
    T("BUY ITEMS", "КУПИТЬ ПРЕДМЕТЫ", "ACHETER DES OBJETS", "ITEMS KAUFEN", "COMPRAR OBJETOS",
      "COMPRAR ITENS", "شراء العناصر", "アイテム購入", "아이템 구매", "购买道具", "MUA VẬT PHẨM");
const Texts AllLanguages::shopUpgrades =
    T("UPGRADES", "УЛУЧШЕНИЯ", "AMÉLIORATIONS", "UPGRADES", "MEJORAS", "MELHORIAS", "الترقيات",
      "アップグレード", "업그레이드", "升级", "NÂNG CẤP");
const Texts AllLanguages::shopSingleUse =
    T("SINGLE USE", "ОДНОРАЗОВЫЕ", "USAGE UNIQUE", "EINMALIG", "DE UN SOLO USO", "USO ÚNICO", "استخدام واحد",
      "使い切り", "1회용", "一次性道具", "DÙNG MỘT LẦN");
// Followed by a blank and the owned count.
const Texts AllLanguages::shopTotal =
    T("Total:", "Всего:", "Total :", "Gesamt:", "Total:", "Total:", "المجموع:", "合計:", "합계:", "总计：",
      "Tổng:");
const Texts AllLanguages::shopUseRight =
    T("Use right after purchase", "Используется сразу после покупки", "Utilisé dès l'achat",
      "Sofort nach dem Kauf aktiv", "Se usa justo al comprarlo", "Usado logo após a compra",
      "يُستخدم فور الشراء", "購入後すぐに使用", "구매 즉시 사용", "购买后立即使用", "Dùng ngay sau khi mua");
const Texts AllLanguages::shopNotEnough =
    T("Not enough coin", "Недостаточно монет", "Pas assez de pièces", "Nicht genug Münzen",
      "Monedas insuficientes", "Moedas insuficientes", "لا توجد عملات كافية", "コインが足りません",
      "코인이 부족합니다", "金币不足", "Không đủ xu");
const Texts AllLanguages::shopMaxLevel =
    T("Maximum level", "Максимальный уровень", "Niveau maximum", "Maximale Stufe", "Nivel máximo",
      "Nível máximo", "المستوى الأقصى", "最大レベル", "최대 레벨", "已达最高等级", "Cấp tối đa");
const Texts AllLanguages::shopMaxNumber =
    T("Maximum number", "Максимальное количество", "Nombre maximum", "Maximale Anzahl", "Cantidad máxima",
      "Quantidade máxima", "العدد الأقصى", "最大数", "최대 수량", "已达最大数量", "Số lượng tối đa");
const Texts AllLanguages::shopChestBox = T("CHEST BOX", "СУНДУК", "COFFRE", "SCHATZTRUHE", "COFRE", "BAÚ",
                                           "صندوق الكنز", "宝箱", "보물 상자", "宝箱", "RƯƠNG BÁU");
// Copied into otherNameItemBonus as the name of the fourth reward, so the shop and the reward show
// one wording. The text has to stay defined above that list.
const Texts AllLanguages::shopHeadStart =
    T("HEADSTART", "БЫСТРЫЙ СТАРТ", "DÉPART ÉCLAIR", "TURBOSTART", "SALIDA RÁPIDA", "LARGADA RÁPIDA",
      "انطلاقة سريعة", "ヘッドスタート", "헤드 스타트", "快速起跑", "KHỞI ĐẦU NHANH");
const Texts AllLanguages::shopScoreBooster =
    T("SCOREBOOSTER", "УСИЛИТЕЛЬ ОЧКОВ", "BOOST DE SCORE", "PUNKTEBOOSTER", "POTENCIADOR DE PUNTOS",
      "TURBO DE PONTOS", "معزز النقاط", "スコアブースター", "점수 부스터", "得分加成", "TĂNG ĐIỂM");
const Texts AllLanguages::shopJetpack =
    T("JETPACK", "ДЖЕТПАК", "JETPACK", "JETPACK", "JETPACK", "JETPACK", "حقيبة نفاثة", "ジェットパック",
      "제트팩", "喷气背包", "BALO PHẢN LỰC");
const Texts AllLanguages::shopSneaker =
    T("SUPER SNEAKER", "СУПЕРКРОССОВКИ", "SUPER BASKETS", "SUPER-SNEAKER", "SUPERZAPATILLAS", "SUPERTÊNIS",
      "حذاء خارق", "スーパースニーカー", "슈퍼 스니커즈", "超级跑鞋", "GIÀY SIÊU TỐC");
const Texts AllLanguages::shopCoinMagnet =
    T("COIN MAGNET", "МАГНИТ ДЛЯ МОНЕТ", "AIMANT À PIÈCES", "MÜNZMAGNET", "IMÁN DE MONEDAS", "ÍMÃ DE MOEDAS",
      "مغناطيس العملات", "コインマグネット", "코인 자석", "金币磁铁", "NAM CHÂM HÚT XU");
const Texts AllLanguages::shop2xMultiplier =
    T("2X MULTIPLIER", "МНОЖИТЕЛЬ 2X", "MULTIPLICATEUR 2X", "2X-MULTIPLIKATOR", "MULTIPLICADOR 2X",
      "MULTIPLICADOR 2X", "مضاعف 2X", "スコア2倍", "2배 배율", "2倍加成", "HỆ SỐ NHÂN 2X");
const Texts AllLanguages::shopHoverbike =
    T("HOVERBIKE", "ХОВЕРБАЙК", "HOVERBIKE", "HOVERBIKE", "HOVERBIKE", "HOVERBIKE", "دراجة طائرة",
      "ホバーバイク", "호버바이크", "悬浮摩托", "XE BAY");
const Texts AllLanguages::shopDetailUpgrades =
    T("Increase time to use", "Увеличивает время действия", "Augmente la durée d'effet",
      "Verlängert die Wirkungsdauer", "Aumenta el tiempo de uso", "Aumenta o tempo de uso",
      "يزيد مدة الاستخدام", "効果時間が延びます", "사용 시간 증가", "延长使用时间", "Tăng thời gian sử dụng");
const Texts AllLanguages::shopDetailHoverboard =
    T("If you hit an object while riding a hoverboard, your run won't end.",
      "Если ты врежешься в препятствие на ховерборде, забег не закончится.",
      "Si tu percutes un obstacle en hoverboard, ta course ne s'arrête pas.",
      "Wenn du auf dem Hoverboard gegen ein Hindernis prallst, endet dein Lauf nicht.",
      "Si chocas con algo mientras vas en hoverboard, tu carrera no terminará.",
      "Se você bater em algo enquanto anda de hoverboard, sua corrida não termina.",
      "إذا اصطدمت بعائق أثناء ركوب اللوح الطائر، فلن تنتهي جولتك.",
      "ホバーボードに乗っている間は、障害物にぶつかってもランが終わりません。",
      "호버보드를 타는 동안에는 장애물에 부딪혀도 달리기가 끝나지 않습니다.",
      "乘坐悬浮滑板时撞到障碍物，跑酷也不会结束。",
      "Nếu va phải vật cản khi đang đi ván bay, lượt chạy của bạn sẽ không kết thúc.");
// The prizes named here are also among the names in otherNameItemBonus. The closing "and more"
// covers the head start and the score booster, so the sentence stays true without listing all
// five.
const Texts AllLanguages::shopDetailChestbox =
    T("It is a mystery gift box, with ramdom prizes inside, such as, coins, keys, hoverboards and more.",
      "Это сундук-сюрприз со случайными призами: монетами, ключами, ховербордами и не только.",
      "Un coffre mystère rempli de prix aléatoires : pièces, clés, hoverboards et plus encore.",
      "Eine Überraschungstruhe mit zufälligen Preisen wie Münzen, Schlüsseln, Hoverboards und mehr.",
      "Un cofre sorpresa con premios aleatorios: monedas, llaves, hoverboards y mucho más.",
      "Um baú surpresa com prêmios aleatórios, como moedas, chaves, hoverboards e muito mais.",
      "صندوق هدايا غامض يحتوي على جوائز عشوائية، مثل العملات والمفاتيح والألواح الطائرة وغيرها.",
      "ランダムな賞品が入ったミステリーボックス。コイン、鍵、ホバーボードなどが当たります。",
      "코인, 열쇠, 호버보드 등 랜덤 상품이 들어 있는 미스터리 선물 상자입니다.",
      "神秘礼盒，内含随机奖品，如金币、钥匙、悬浮滑板等。",
      "Hộp quà bí ẩn chứa phần thưởng ngẫu nhiên như xu, chìa khóa, ván bay và nhiều thứ khác.");
// Reused as the fourth entry of otherInfoItemBonus, so it has to make sense both in the shop and
// on a reward. It names the hoverbike with the same word as shopHoverbike, though Arabic adds the
// article; rename them together.
const Texts AllLanguages::shopDetailHeadstart =
    T("Lets you use HOVERBIKE at any time.", "Позволяет сесть на ХОВЕРБАЙК в любой момент.",
      "Permet d'utiliser le HOVERBIKE à tout moment.", "Damit kannst du jederzeit das HOVERBIKE nutzen.",
      "Te permite usar la HOVERBIKE en cualquier momento.", "Permite usar a HOVERBIKE a qualquer momento.",
      "يتيح لك استخدام الدراجة الطائرة في أي وقت.", "いつでもホバーバイクを使えます。",
      "언제든지 호버바이크를 사용할 수 있습니다.", "可随时使用悬浮摩托。",
      "Cho phép dùng XE BAY bất cứ lúc nào.");
const Texts AllLanguages::shopDetailScoreBooster =
    T("Boost your score while running.", "Увеличивает очки во время забега.",
      "Booste ton score pendant la course.", "Steigert deine Punkte beim Laufen.",
      "Aumenta tu puntuación mientras corres.", "Aumenta sua pontuação durante a corrida.",
      "يعزز نتيجتك أثناء الجري.", "走っている間のスコアをアップ。", "달리는 동안 점수를 높여 줍니다.",
      "奔跑时提升得分。", "Tăng điểm khi đang chạy.");

// -- Other ----------------------------------------------------------------------------------------

const Texts AllLanguages::otherNewHighScore =
    T("NEW HIGH SCORE", "НОВЫЙ РЕКОРД", "NOUVEAU RECORD", "NEUER HIGHSCORE", "NUEVO RÉCORD", "NOVO RECORDE",
      "رقم قياسي جديد", "ハイスコア更新", "새로운 최고 점수", "新纪录", "ĐIỂM CAO MỚI");
const Texts AllLanguages::otherTapContinue =
    T("Tap to continue", "Нажми, чтобы продолжить", "Touche pour continuer", "Tippen zum Fortfahren",
      "Toca para continuar", "Toque para continuar", "انقر للمتابعة", "タップして続ける", "탭하여 계속",
      "点击继续", "Chạm để tiếp tục");
// The score page's captions over the run's coins and the best score the run beat.
const Texts AllLanguages::otherRunCoins =
    T("COINS", "МОНЕТЫ", "PIÈCES", "MÜNZEN", "MONEDAS", "MOEDAS", "العملات", "コイン", "코인", "金币", "XU");
const Texts AllLanguages::otherBestBefore =
    T("OLD BEST", "БЫЛО", "ANCIEN", "ALT", "ANTERIOR", "ANTERIOR", "السابق", "前の記録", "이전 기록", "旧纪录", "CŨ");
const Texts AllLanguages::otherTapOpen =
    T("Tap to open!", "Нажми, чтобы открыть!", "Touche pour ouvrir !", "Tippen zum Öffnen!",
      "¡Toca para abrir!", "Toque para abrir!", "انقر للفتح!", "タップして開けよう！", "탭하여 열기!",
      "点击打开！", "Chạm để mở!");
// The game's name stays untranslated in all languages. It copies gameName at program start and so
// depends on that string being defined above.
const Texts AllLanguages::notifiTitle = Same(gameName);
const Texts AllLanguages::notifiContent =
    T("You can be the best! Hurry back and put your skills at test!",
      "Ты можешь стать лучшим! Возвращайся скорее и проверь свои навыки!",
      "Tu peux être le meilleur ! Reviens vite mettre tes talents à l'épreuve !",
      "Du kannst der Beste sein! Komm schnell zurück und stell dein Können unter Beweis!",
      "¡Puedes ser el mejor! ¡Vuelve pronto y pon a prueba tus habilidades!",
      "Você pode ser o melhor! Volte logo e coloque suas habilidades à prova!",
      "يمكنك أن تكون الأفضل! عد بسرعة واختبر مهاراتك!", "君ならトップになれる！早く戻って腕前を試そう！",
      "당신이 최고가 될 수 있어요! 어서 돌아와 실력을 시험해 보세요!", "你能成为最强者！快回来一展身手吧！",
      "Bạn có thể là người giỏi nhất! Hãy quay lại ngay và thử thách kỹ năng của mình!");

// -- Item lists (after the keys they reuse) ---------------------------------------------------------

const TextList AllLanguages::heroInfoHero = BuildHeroInfo();
// First index the board, second the language: entry 1 in German, language 3, is "Outspace SL",
// "Länge: 80 cm", "Breite: 25 cm" and "Gewicht: 1,8 kg" on four lines.
const TextList AllLanguages::heroInfoHoverboard = BuildHoverboardInfo();
// In mystery-box reward order: coins, keys, hoverboard, head start, score booster.
const TextList AllLanguages::otherNameItemBonus = {
    T("COIN PACKAGE", "НАБОР МОНЕТ", "LOT DE PIÈCES", "MÜNZPAKET", "PAQUETE DE MONEDAS", "PACOTE DE MOEDAS",
      "حزمة عملات", "コインパック", "코인 패키지", "金币礼包", "GÓI XU"),
    T("KEY PACKAGE", "НАБОР КЛЮЧЕЙ", "LOT DE CLÉS", "SCHLÜSSELPAKET", "PAQUETE DE LLAVES", "PACOTE DE CHAVES",
      "حزمة مفاتيح", "鍵パック", "열쇠 패키지", "钥匙礼包", "GÓI CHÌA KHÓA"),
    heroHoverboard,
    shopHeadStart,
    shopScoreBooster,
};
// Runs parallel to otherNameItemBonus: entry i explains the reward named by entry i, so a reward
// added, removed or moved in one list needs the same step in the other. The reused key is copied
// while the statics are being built and must already exist by then; above the shop texts this list
// would copy a text that isn't built yet. The score booster has a wording of its own and doesn't
// share the shop's.
const TextList AllLanguages::otherInfoItemBonus = {
    T("You can use it to shop for items and upgrades.", "На них можно покупать предметы и улучшения.",
      "Sert à acheter des objets et des améliorations.", "Damit kaufst du Items und Upgrades.",
      "Úsalas para comprar objetos y mejoras.", "Use-as para comprar itens e melhorias.",
      "يمكنك استخدامها لشراء العناصر والترقيات.", "アイテムやアップグレードの購入に使えます。",
      "아이템과 업그레이드를 구매할 때 사용합니다.", "可用于购买道具和升级。",
      "Dùng để mua vật phẩm và nâng cấp."),
    T("Helps you revive when you crash.", "Помогает продолжить забег после аварии.",
      "Te permet de repartir après un accident.", "Hilft dir, nach einem Unfall weiterzulaufen.",
      "Te ayuda a revivir cuando chocas.", "Ajuda você a reviver quando bate.",
      "يساعدك على العودة إلى الجري عند الاصطدام.", "クラッシュしたときに復活できます。",
      "충돌했을 때 부활할 수 있게 해 줍니다.", "撞车时可帮你复活。", "Giúp bạn hồi sinh khi bị va chạm."),
    T("Double-click to use when you are running.", "Коснись дважды во время бега, чтобы использовать.",
      "Touche deux fois pendant la course pour l'utiliser.", "Tippe beim Laufen doppelt, um es zu nutzen.",
      "Toca dos veces mientras corres para usarlo.", "Toque duas vezes durante a corrida para usar.",
      "انقر مرتين أثناء الجري لاستخدامه.", "走行中にダブルタップで使用します。",
      "달리는 중에 두 번 탭하면 사용됩니다.", "奔跑时双击即可使用。",
      "Chạm hai lần khi đang chạy để sử dụng."),
    shopDetailHeadstart,
    T("Boost your score on the go.", "Увеличивает очки прямо на ходу.", "Booste ton score en pleine course.",
      "Steigert deine Punkte unterwegs.", "Aumenta tu puntuación sobre la marcha.",
      "Aumenta sua pontuação em movimento.", "يعزز نتيجتك أثناء اللعب.", "走りながらスコアをアップ。",
      "달리면서 점수를 높여 줍니다.", "随时提升你的得分。", "Tăng điểm ngay khi đang chạy."),
};

// -- Lookups --------------------------------------------------------------------------------------

Texts AllLanguages::NoteInvite(int coinsPerFriend) {
    // The text on both sides of the amount. Two halves are needed because the number stands inside
    // the sentence and inside the color tags, which open in the first half and close in the
    // second.
    struct Frame {
        const char* before;
        const char* after;
    };
    // One row per language in the usual order. The size is fixed to kLanguageCount, so a surplus
    // row doesn't compile, but a missing one leaves null pointers that must not reach the joining
    // below. Brackets belong to the halves: Japanese and Chinese use full-width ones, and a pair
    // is always split over the two halves of one row.
    static const Frame frames[kLanguageCount] = {
        {"Send out invitations to your friends <color=green>(",
         " coins/ friend)</color>. The more friends you invite, the more coins you will get."},
        {"Отправь приглашения друзьям <color=green>(",
         " монет за друга)</color>. Чем больше друзей пригласишь, тем больше монет получишь."},
        {"Envoie des invitations à tes amis <color=green>(",
         " pièces/ami)</color>. Plus tu invites d'amis, plus tu gagnes de pièces."},
        {"Lade deine Freunde ein <color=green>(",
         " Münzen/Freund)</color>. Je mehr Freunde du einlädst, desto mehr Münzen bekommst du."},
        {"Envía invitaciones a tus amigos <color=green>(",
         " monedas/amigo)</color>. Cuantos más amigos invites, más monedas conseguirás."},
        {"Envie convites para seus amigos <color=green>(",
         " moedas/amigo)</color>. Quanto mais amigos você convidar, mais moedas vai ganhar."},
        {"أرسل دعوات إلى أصدقائك <color=green>(",
         " عملة لكل صديق)</color>. كلما دعوت أصدقاء أكثر، حصلت على عملات أكثر."},
        {"友だちに招待を送ろう<color=green>（友だち1人につき",
         "コイン）</color>。招待する友だちが多いほど、もらえるコインも増えます。"},
        {"친구들에게 초대장을 보내세요 <color=green>(친구 1명당 ",
         "코인)</color>. 더 많은 친구를 초대할수록 더 많은 코인을 받습니다."},
        {"向好友发送邀请<color=green>（每位好友", "金币）</color>。邀请的好友越多，获得的金币就越多。"},
        {"Gửi lời mời đến bạn bè <color=green>(",
         " xu/người bạn)</color>. Mời càng nhiều bạn, bạn càng nhận được nhiều xu."},
    };
    // Plain digits without grouping, so 10000 gives "(10000 coins/ friend)" in English and
    // "（友だち1人につき10000コイン）" in Japanese. The blank before the unit is part of the second half where
    // the language wants one.
    const std::string amount = std::to_string(coinsPerFriend);
    Texts texts;
    // Table order becomes language order. The amount is a string, so adding the pointer in front
    // of it joins text; with the bare integer the + would move the pointer instead.
    for (const Frame& frame : frames) texts.push_back(frame.before + amount + frame.after);
    return texts;
}

namespace {

// An index from a key's name to the static that holds its value, used for single texts and for
// lists of texts. It stores views and addresses and owns neither names nor values, so both have to
// outlive it. The names passed in below are literals made by the preprocessor and the values are
// static members, so this is met.
template <typename Value>
struct KeyTable {
    // Keeps the order in which the keys were added, which the map doesn't; TextKeys and
    // TextListKeys hand out this list.
    std::vector<std::string_view> names;
    std::unordered_map<std::string_view, const Value*> byName;

    // Both containers have to be filled together, or a key would be listed but not found, or the
    // other way round.
    void Add(std::string_view name, const Value* value) {
        names.push_back(name);
        // A name that is already present keeps its first address, because emplace doesn't
        // overwrite. The name would still stand twice in the list above, so a key should be added
        // once.
        byName.emplace(name, value);
    }
    // Compares the whole name exactly, with upper and lower case told apart: "menuPlay" is found,
    // "MenuPlay" and an empty name give null.
    const Value* Find(std::string_view name) const {
        auto it = byName.find(name);
        // Null is the sign for an unknown key and has to be checked before use. Otherwise the
        // pointer leads to the static itself, which the caller must not delete.
        return it == byName.end() ? nullptr : it->second;
    }
};

// Built at the first call and kept for the whole run, so later lookups cost one hash search. Since
// C++11 a local static is built once even if several threads arrive together. Building it takes
// just the addresses of the texts and doesn't read them; the texts behind the pointers can be read
// once the statics of this file have been built.
const KeyTable<Texts>& TextTable() {
    static const KeyTable<Texts> table = [] {
        KeyTable<Texts> t;
// Turns each name in the key list into one Add call, using the name both as a string and as the
// member: menuPlay becomes t.Add("menuPlay", &AllLanguages::menuPlay). Name and address can't
// drift apart this way, and a listed name without such a member doesn't compile. A new text is
// found by Get after its name has been put into that list.
#define ZELVARO_ADD_KEY(key) t.Add(#key, &AllLanguages::key);
        ZELVARO_TEXT_KEYS(ZELVARO_ADD_KEY)
#undef ZELVARO_ADD_KEY
        return t;
    }();
    return table;
}

// The counterpart of TextTable for keys that hold a list of texts. The two are separate because
// their values differ in type, and a list key put among the single texts would not compile, as its
// address doesn't fit.
const KeyTable<TextList>& TextListTable() {
    static const KeyTable<TextList> table = [] {
        KeyTable<TextList> t;
// The same macro name as in TextTable, which is why each function drops it again after use; here
// it feeds the table of lists.
#define ZELVARO_ADD_KEY(key) t.Add(#key, &AllLanguages::key);
        ZELVARO_TEXT_LIST_KEYS(ZELVARO_ADD_KEY)
#undef ZELVARO_ADD_KEY
        return t;
    }();
    return table;
}

}  // namespace

// Finds a language's index from its own name in two passes: first the names in listLanguage, then
// a few other spellings that lead to an index through the short code. Returns -1 if neither knows
// the name, so the result has to be checked before it is used as an index. Blanks around the name
// aren't removed and make it unknown.
int AllLanguages::IndexOfNativeName(std::string_view name) {
    // Lowers just the letters A to Z and leaves all other bytes alone. The bytes of a multi-byte
    // UTF-8 character lie outside that range, so Cyrillic, Arabic or Japanese names pass through
    // unharmed, and the result doesn't depend on the system's locale.
    const auto fold = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) {
            // Accented capitals stay as they are: "FRANçAIS" matches "Français", but "FRANÇAIS"
            // doesn't, because Ç and ç keep their different bytes.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    };
    // Names that people and systems also use for an entry of listLanguage. The list has
    // "Deutsche", so "Deutsch" needs its own row. Each row leads to a short code and not to a
    // number, so it stays right if the languages are reordered.
    static const std::pair<std::string_view, std::string_view> kOtherSpellings[] = {
{"Deutsch", "DE"}, {"العربية", "SA"}};
    // Folded once before the loops, as it is compared with each entry of both tables.
    const std::string asked = fold(name);
    for (std::size_t i = 0; i < listLanguage.size(); ++i) {
        // The position is the language index shared by the texts and fonts. This pass comes first,
        // so a name in the main list wins over an equal one among the other spellings.
        if (fold(listLanguage[i]) == asked) return static_cast<int>(i);
    }
    // Reached when the main list has no match. "DEUTSCH" folds to "deutsch", which differs from
    // "deutsche" above but matches the first row here; its code DE stands at place 3 of
    // listLangShort, so the answer is 3. The Arabic row leads to SA and 6 in the same way.
    for (const auto& [spelling, code] : kOtherSpellings) {
        if (fold(spelling) != asked) continue;
        const auto it = std::find(listLangShort.begin(), listLangShort.end(), code);
        // A row whose code isn't in the short list gives no index and the search goes on, ending
        // in -1, so a removed code can't lead to an index past the end.
        if (it != listLangShort.end()) return static_cast<int>(it - listLangShort.begin());
    }
    return -1;
}

// Gives all languages of one key at once; the caller picks its own by the language index. Null for
// an unknown key. The pointer stays good for the rest of the run, so it may be kept instead of
// asking again each frame.
const Texts* AllLanguages::Get(std::string_view key) { return TextTable().Find(key); }

// The same for the lists of texts, with one more level: first the item, then the language. A
// single text's key isn't found here, nor a list's key in Get.
const TextList* AllLanguages::GetList(std::string_view key) { return TextListTable().Find(key); }

// The names of the single texts in the order of their key list, so each of them can be passed to
// Get without a null result. The reference is to the table itself, which lives until the program
// ends.
const std::vector<std::string_view>& AllLanguages::TextKeys() { return TextTable().names; }

// The same for the keys GetList knows; walking both name lists covers all texts that can be
// reached by key.
const std::vector<std::string_view>& AllLanguages::TextListKeys() { return TextListTable().names; }

}  // namespace zelvaro
