#pragma once

#include "engine/scene/Component.h"

namespace rr {

// The one way for a scene component to be its class's singleton:
//
//   class DataGame : public rr::SceneSingleton<DataGame> {
//   public:
//       inline static DataGame* instance = nullptr;
//   };
//
// Design note. The class keeps its own plain `static Derived* instance`, read
// directly by the rest of the game. The scene sets it at the claim moment
// (ClaimOn::Awake, or ClaimOn::FirstFrame just before Start), so a prototype
// held in a template, which is never awoken, never takes it. The scene clears
// it after OnDestroy, whether the object was destroyed during play or with its
// scene, and only if it still points at this component, so a newer instance
// keeps its slot. Neither step is a call in Awake or OnDestroy: an override
// of those cannot forget it.
//
// A subclass extends its base's singleton, `SceneSingleton<Sub, Base>`: it
// takes only its own slot at its own moment (a subclass without its own
// `instance` takes the base's). It may later become the instance of the
// base's slot by plain assignment; its destruction clears every slot up the
// chain that still points at it.
//
// A component class that declares `instance` without deriving from this does
// not compile (ComponentOf checks), nor does a specialisation that declares
// its own `instance` but extends its base through plain ComponentOf.
template <class Derived, class Base = Component, ClaimOn kClaimOn = ClaimOn::Awake>
class SceneSingleton : public ComponentOf<Derived, Base> {
public:
    // The class whose own `instance` this level of the hierarchy fills.
    using SceneSingletonOf = Derived;

protected:
    void ClaimInstance(ClaimOn moment) override {
        if (moment == kClaimOn) {
            Derived::instance = static_cast<Derived*>(this);
        }
    }

    void ReleaseInstance() override {
        if (Derived::instance == static_cast<Derived*>(this)) {
            Derived::instance = nullptr;
        }
        Base::ReleaseInstance();
    }
};

} // namespace rr
