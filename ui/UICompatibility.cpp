/*
 * Looks up a TouchGesture in this object's scene at each call and sets its uiMode, doing nothing
 * when none is found.
 */
#include "ui/UICompatibility.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"

void UICompatibility::SetCompatibility(bool value) {
    if (auto* gesture = gameObject().scene().FindObjectOfType<eng::TouchGesture>(true)) gesture->uiMode = value;
}
