/*
 * Follows the player by subtracting the fixed gap measured once in Start.
 */
#include "race/Shadow.h"

void Shadow::Start() {
    if (auto* p = player.get()) offset = p->transform().position() - transform().position();
}

void Shadow::Update() {
    if (auto* p = player.get()) transform().SetPosition(p->transform().position() - offset);
}
