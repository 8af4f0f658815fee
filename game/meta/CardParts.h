#pragma once

// The parts of a card made from a template (a login day, a daily task), found
// by name under the card instead of copied out of the template, and the two
// things done to them; every helper tolerates a part the layout left out.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace CardParts {

template <class Part>
rr::Ref<Part> PartAt(const rr::Transform& card, std::string_view path) {
    rr::Transform* part = card.Find(path);
    return part != nullptr ? part->GetGameObject().GetComponent<Part>() : nullptr;
}

inline rr::Ref<rr::GameObject> ObjectAt(const rr::Transform& card, std::string_view path) {
    rr::Transform* part = card.Find(path);
    return part != nullptr ? &part->GetGameObject() : nullptr;
}

inline void SetText(const rr::Ref<rr::Text>& label, const std::string& text) {
    if (rr::Text* widget = label.Get()) {
        widget->text = text;
    }
}

inline void Show(const rr::Ref<rr::GameObject>& object, bool isShown) {
    if (rr::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

} // namespace CardParts
