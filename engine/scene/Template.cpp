/*
 * Copies live objects into trees of plain descriptions and looks up nodes in them by path. Capture
 * fills a node tree recursively with cloned components, and the Template constructor moves it into
 * shared, constant storage. Child hands out a view of one node that shares this storage, so a
 * sub-template keeps the whole tree alive.
 */
#include "engine/scene/Template.h"

#include "engine/scene/PathSplit.h"

#include <cassert>

namespace rr {
namespace {

void CaptureInto(TemplateNode& node, const GameObject& original) {
    node.tag = original.Tag();
    node.active = original.ActiveSelf();
    const Transform& transform = original.GetTransform();
    node.localPosition = transform.LocalPosition();
    node.localRotation = transform.LocalRotation();
    node.localScale = transform.LocalScale();
    for (const auto& component : original.Components()) {
        node.components.push_back(component->Clone());
    }
    for (const auto& child : original.Children()) {
        // AddChild returns a reference to a heap node, which stays valid while further siblings
        // are appended.
        CaptureInto(node.AddChild(child->Name()), *child);
    }
}

} // namespace

TemplateNode& TemplateNode::AddChild(std::string childName) {
    children.push_back(std::make_unique<TemplateNode>(std::move(childName)));
    return *children.back();
}

TemplateNode* TemplateNode::Find(std::string_view path) {
    return const_cast<TemplateNode*>(static_cast<const TemplateNode*>(this)->Find(path));
}

// Takes the first child that matches each name and never backtracks: with two children "A" of
// which only the second has a "B", "A/B" gives nullptr. An empty path gives this node.
const TemplateNode* TemplateNode::Find(std::string_view path) const {
    const TemplateNode* node = this;
    for (std::string_view segment : PathSplit(path)) {
        const TemplateNode* next = nullptr;
        for (const auto& child : node->children) {
            if (child->name == segment) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return node;
}

Template::Template(TemplateNode root) {
    auto storage = std::make_shared<const TemplateNode>(std::move(root));
    // Read before storage is moved from on the next line.
    mNode = storage.get();
    mStorage = std::move(storage);
}

Template Template::Capture(const GameObject& original) {
    TemplateNode root(original.Name());
    CaptureInto(root, original);
    return Template(std::move(root));
}

const TemplateNode& Template::Root() const {
    assert(mNode != nullptr && "Template is empty: build it from a TemplateNode or check IsValid() first");
    return *mNode;
}

Template Template::Child(std::string_view path) const {
    if (mNode == nullptr) {
        return {};
    }
    const TemplateNode* node = mNode->Find(path);
    return node != nullptr ? Template(mStorage, node) : Template();
}

} // namespace rr
