#pragma once
// The game's sound effects, each asked for where its event happens. They follow their own switch,
// 音效: with "Sound" at 0 (read as each effect plays, unset is on) none sounds; the music switch
// leaves them alone.
enum class GameSound { Ring, RingMissed, GoldZone, Crash, Fall, Win, Loss, Purchase, Refused, Button };

class GameSounds {
public:
    static void Play(GameSound sound);
    // Tells the engine which effects there are; once, before the first is played.
    static void Install();
    // The effect's name as the engine and the sound files know it ("sfx_ring").
    static const char* Name(GameSound sound);
};
