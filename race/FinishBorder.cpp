/*
 * Matches the ball's height above 100, otherwise rests at x 0, y 0; z stays.
 */
#include "race/FinishBorder.h"

void FinishBorder::Update() {
    const auto* ball = player.get();
    if (!ball) return;
    const float y = ball->transform().position().y;
    const eng::Vec3 own = transform().position();
    transform().SetPosition(y > 100 ? eng::Vec3{own.x, y, own.z} : eng::Vec3{0, 0, own.z});
}
