#pragma once

#include "engine/scene/Template.h"

#include <functional>
#include <utility>

// One template of the catalogue, built on first use and kept until Release.
// Made from a ready template (a test's fixture) it is simply that template,
// and Release leaves it be; made from a builder, a released entry builds the
// same template again when next asked. Holders of a template keep their copy
// alive (templates share their tree), so releasing never pulls a tree away
// from anyone. Main thread only, like the catalogue it lives in.
class LazyTemplate {
public:
    using Builder = std::function<rr::Template()>;

    LazyTemplate() = default;
    // Implicit, so lists of ready templates stay lists of templates.
    LazyTemplate(rr::Template built) : mBuilt(std::move(built)) {}
    explicit LazyTemplate(Builder builder) : mBuilder(std::move(builder)) {}

    // The template, built now if it is not yet.
    const rr::Template& Get() const;
    operator rr::Template() const { return Get(); }

    bool IsBuilt() const { return mBuilt.IsValid(); }
    // True when other is the template this entry has built.
    bool Holds(const rr::Template& other) const;
    // Forgets the built template if it can be built again.
    void Release() const;

private:
    Builder mBuilder;
    mutable rr::Template mBuilt;
};
