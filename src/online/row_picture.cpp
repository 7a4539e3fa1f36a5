/*
 * Downloads a list row's picture, decodes it and shows a cut of it. Every exit before the end
 * leaves both image and cache untouched, so a failed row keeps what it had.
 */
#include "online/row_picture.h"

#include <algorithm>

#include "engine/image_codec.h"
#include "engine/log.h"
#include "online/request_driver.h"

namespace zelvaro {

// Arguments are taken by value because the coroutine outlasts the call that started it.
engine::Task RowPicture::Load(std::string address, engine::Handle<engine::ui::Image> avatar,
                              std::shared_ptr<AvatarCache> cache, std::size_t slot) {
    // "Null" names no picture: nothing to fetch.
    if (address == "Null") co_return;
    auto request = RequestDriver::Get(address);
    while (!request->isDone() && request->error().empty()) co_await engine::WaitForSeconds(kPollStep);
    if (!request->error().empty()) {
        engine::Log::Info("score", "row picture not loaded: ", request->error());
        co_return;
    }
    std::optional<engine::Texture> decoded = engine::ImageCodec::Decode(request->bytes(), "row picture");
    if (!decoded) co_return;  // the codec logged why
    auto texture = std::make_shared<engine::Texture>(std::move(*decoded));
    // Resolved only after the download, since the row may be destroyed during the waits.
    engine::ui::Image* image = avatar.get();
    if (!image) co_return;
    // The cache keeps the whole picture, while the row shows only the cut.
    if (cache && slot < cache->size()) {
        (*cache)[slot] = engine::Picture::Cut(texture, 0, 0, static_cast<float>(texture->width),
                                              static_cast<float>(texture->height));
    }
    image->picture = RowSprite(texture);
}

std::shared_ptr<engine::Picture> RowPicture::RowSprite(const std::shared_ptr<engine::Texture>& texture) {
    // A 300 x 90 texture gives a 128 x 90 cut.
    const float width = static_cast<float>(std::min(texture->width, kCutSize));
    const float height = static_cast<float>(std::min(texture->height, kCutSize));
    return engine::Picture::Cut(texture, 0, 0, width, height, engine::Vec2(0.0f, 0.0f));
}

}  // namespace zelvaro
