#pragma once
// The hero's power-ups: one small machine that starts, times and ends every kind the catalogue
// (data/powerups.json) lists. What a kind puts on the hero, whether it flies, how fast and with
// which clips, and how long it lasts is catalogue data; what is its own (the magnet's run style,
// the x-point's multiplier, the balloon's climb, the hoverboard's ride) is a short step here.
#include <array>

#include "runner/power_up_catalog.h"
#include "state/power_up.h"

namespace zelvaro {

class HeroController;

class PowerUps {
public:
    /// While false, a timed power-up lasts the whole run and the jetpack's and the hoverbike's
    /// hover ends at the top of their climb: nothing shows a timer yet. With it, each lasts a
    /// draw of its level's duration (GetTimeItemUse), counted in physics steps.
    bool timersRun = false;

    /// Starts `kind` on the hero: a pick-up at `itemX`, or an item bought during the run.
    void Start(HeroController& hero, PowerUp kind, float itemX);
    /// Ends `kind` if it is on: its flag, its models and its effect; `setAni` plays what its end
    /// looks like (the fall of a flight, the run style without it).
    void End(HeroController& hero, PowerUp kind, bool setAni);
    /// One physics step of the timers (only while `timersRun`): a kind whose time is up ends.
    void Tick(HeroController& hero);
    /// A jetpack's or hoverbike's timer still runs: the hero hovers at the top of the climb.
    bool HoldsFlight() const;
    /// Physics steps left of a kind's time; 0 when it has no timer running.
    int StepsLeft(PowerUp kind) const;
    /// The share of its time still left (the timer bar), 0 when it has no timer running.
    float ShareLeft(PowerUp kind) const;

    /// A flight over the street is under way (the catalogue's flying kinds).
    static bool Flying();
    static bool On(PowerUp kind);
    static const PowerUpCatalog& Catalog() { return PowerUpCatalog::Shared(); }

private:
    struct Timer {
        int total = 0;
        int run = 0;
        bool running = false;
    };
    void StartTimer(HeroController& hero, const PowerUpInfo& info);
    void AttachModels(HeroController& hero, const PowerUpInfo& info);
    void StartFlight(HeroController& hero, const PowerUpInfo& info);

    std::array<Timer, kPowerUpCount> timers_{};
};

}  // namespace zelvaro
