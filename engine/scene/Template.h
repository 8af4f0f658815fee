#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

// One object description of a template while it is being authored: the
// content builder fills these, then freezes the tree into a Template.
// Prototype components are never attached to a live object; Instantiate
// attaches Clone()s of them.
struct TemplateNode {
    explicit TemplateNode(std::string nodeName = "GameObject") : name(std::move(nodeName)) {}

    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<TemplateNode>> children;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        components.push_back(std::move(component));
        return added;
    }
    // The first component of type T on this node; nullptr if none.
    template <class T>
    const T* FindComponent() const {
        for (const auto& component : components) {
            if (auto* typed = dynamic_cast<const T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    TemplateNode& AddChild(std::string childName);
    // A direct child by name, or a descendant by path "A/B"; nullptr if none.
    TemplateNode* Find(std::string_view path);
    const TemplateNode* Find(std::string_view path) const;
};

// An immutable tree of object descriptions that is not in the live scene (a
// prefab). Cheap to copy: copies share the tree. A child of a template is a
// template itself (Child("Body")), sharing the same storage.
class Template {
public:
    Template() = default;
    // Freezes an authored tree.
    explicit Template(TemplateNode root);
    // Snapshots a live object and its descendants (Clone() of each component).
    static Template Capture(const GameObject& original);

    bool IsValid() const { return mNode != nullptr; }
    // Asserts IsValid().
    const TemplateNode& Root() const;
    const std::string& Name() const { return Root().name; }
    // Sub-template at a path below the root; an invalid Template if none.
    Template Child(std::string_view path) const;

private:
    Template(std::shared_ptr<const TemplateNode> storage, const TemplateNode* node)
        : mStorage(std::move(storage)), mNode(node) {}

    std::shared_ptr<const TemplateNode> mStorage;
    const TemplateNode* mNode = nullptr;
};

} // namespace rr
