/*
 * Builds a canvas object before each test and lets derived tests hang named rectangles on it.
 * SetUp prepares the base fixture, registers the component types and fixes the screen size before
 * it creates the canvas, then installs the interface system on the loop. TearDown resets that
 * system and the screen size before the base fixture is torn down.
 */
#pragma once
// A portrait phone (1080 x 1920, the canvas's reference size, so one canvas unit is one pixel)
// with one canvas laid out and taking presses through the real interface system.
#include "engine/Camera.h"
#include "engine/EngineComponents.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "ui/UiComponents.h"

namespace uitest {

class UiFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineComponents();
        game::RegisterUiComponents();
        engine::Camera::SetScreenSize(1080, 1920);
        canvasObject = engine::SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvasRect = canvasObject->AddComponent<engine::ui::RectTransform>();
        engine::ui::UiSystem::Install(loop);
    }
    // The screen size is set through a static call and tests change it, so it is put back here
    // rather than carried over.
    void TearDown() override {
        engine::ui::UiSystem::Reset();
        engine::Camera::SetScreenSize(1080, 1920);
        EngineFixture::TearDown();
    }

    // A null parent means the canvas object, so SetUp must have run before the first call.
    engine::ui::RectTransform* Element(const char* name, engine::SceneObject* parent = nullptr,
                                       engine::Vec2 position = {0, 0}, engine::Vec2 size = {200, 100}) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetNode().SetParent(&(parent ? parent : canvasObject)->GetNode(), false);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    // Null until SetUp has run; an override of SetUp has to call this one before it uses them.
    engine::SceneObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* canvasRect = nullptr;
};

}  // namespace uitest
