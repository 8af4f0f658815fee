#pragma once

#include "engine/app/FrameLoop.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>
#include <string>

namespace rr {

// A running frame loop with a canvas on a 1080x1920 screen (scale 1, so canvas
// units are pixels) and the UI's pointer hooks installed.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Screen::SetSize(1080, 1920);
        GameObject& object = loop.GetScene().CreateGameObject("Canvas");
        canvas = &object.AddComponent<Canvas>();
        UiInput::Install(loop.GetPointerRouter());
    }
    ~UiTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Transform& CanvasTransform() { return canvas->GetTransform(); }

    // A centre-anchored rect of size at anchoredPosition under parent (the canvas by default).
    RectTransform& Rect(const std::string& name, glm::vec2 position, glm::vec2 size,
                        Transform* parent = nullptr) {
        RectTransform& rect =
            RectTransform::Create(loop.GetScene(), name, parent != nullptr ? parent : &CanvasTransform());
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    Image& Panel(const std::string& name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
        return Rect(name, position, size, parent).GetGameObject().AddComponent<Image>();
    }
    // A full-screen image on top of everything so far.
    Image& Overlay(const std::string& name) {
        RectTransform& rect = Rect(name, {0, 0}, {0, 0});
        rect.Stretch();
        Image& image = rect.GetGameObject().AddComponent<Image>();
        image.colour = glm::vec4(0.0f); // invisible, and still in the way
        return image;
    }
    // An image with a button that counts its clicks in clicks[name].
    Button& MakeButton(const std::string& name, glm::vec2 position, glm::vec2 size,
                       Transform* parent = nullptr) {
        Image& image = Panel(name, position, size, parent);
        Button& button = image.GetGameObject().AddComponent<Button>();
        button.onClick.AddListener([this, name] { clickLog += name + " "; });
        return button;
    }

    // Screen point of a canvas-unit offset from the screen's centre (scale 1 here).
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(540.0f, 960.0f) + fromCentre; }

    void Press(glm::vec2 point) {
        loop.GetPointerRouter().PressAt(point);
        loop.RunFrames(1);
    }
    void MoveTo(glm::vec2 point) {
        loop.GetPointerRouter().MoveTo(point);
        loop.RunFrames(1);
    }
    void ReleaseAt(glm::vec2 point) {
        loop.GetPointerRouter().Release(point);
        loop.RunFrames(1);
    }
    void Tap(glm::vec2 point) {
        Press(point);
        ReleaseAt(point);
    }
    std::string HitName(glm::vec2 point) {
        const UiHit hit = UiInput::HitTest(point);
        return hit.object != nullptr ? hit.object->Name() : "(none)";
    }

    FrameLoop loop;
    Canvas* canvas = nullptr;
    std::string clickLog;
};

} // namespace rr
