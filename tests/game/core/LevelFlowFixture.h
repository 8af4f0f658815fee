#pragma once

// A game scene in miniature for the level-flow tests: a main camera, the four
// controllers and a catalogue of small hand-built level templates, run by a
// real FrameLoop over an in-memory preferences store.

#include "engine/app/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Camera.h"
#include "game/audio/MusicsManager.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/ObjectPooling.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/ManMove.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// What one hand-built level holds, set up fluently: TinyLevel().Map("4x8").Cars(3).
struct TinyLevel {
    std::string map = "3x3";
    int cars = 2;
    std::vector<std::vector<Routine>> pedestrians; // legs of each pedestrian; empty: no "Human"
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    bool controlled = false; // cars carry a CarControler

    TinyLevel& Controlled() {
        controlled = true;
        return *this;
    }
    TinyLevel& Map(std::string name) {
        map = std::move(name);
        return *this;
    }
    TinyLevel& Cars(int count) {
        cars = count;
        return *this;
    }
    TinyLevel& Walkers(std::vector<std::vector<Routine>> legs) {
        pedestrians = std::move(legs);
        return *this;
    }
    TinyLevel& Scaled(float factor) {
        scale = factor;
        return *this;
    }
    TinyLevel& At(glm::vec3 where, float degrees) {
        position = where;
        yaw = degrees;
        return *this;
    }
};

// A level template of the shape the level flow expects: the map (with its
// "Decorations" anchor), "Cars" (trigger volume + "Center" each), optionally
// "Human", and a marker child "Id <id>" so a test can tell templates apart.
inline rr::Template MakeLevel(int id, const TinyLevel& shape = TinyLevel()) {
    rr::TemplateNode root("level_" + std::to_string(id));
    root.localPosition = shape.position;
    root.localRotation = glm::quat(glm::radians(glm::vec3(0.0f, shape.yaw, 0.0f)));
    root.localScale = glm::vec3(shape.scale);
    rr::TemplateNode& map = root.AddChild(shape.map);
    map.AddChild("Decorations").localPosition = {1.0f, 0.0f, 2.0f};
    rr::TemplateNode& cars = root.AddChild("Cars");
    for (int i = 0; i < shape.cars; ++i) {
        rr::TemplateNode& car = cars.AddChild(std::to_string(i));
        car.tag = "Car";
        car.localPosition = {static_cast<float>(i), 0.0f, 0.0f};
        auto& volume = car.AddComponent<rr::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {0.9f, 1.0f, 1.7f};
        car.AddChild("Center").tag = "Car Center";
        if (shape.controlled) {
            car.AddComponent<CarControler>();
        }
    }
    if (!shape.pedestrians.empty()) {
        rr::TemplateNode& human = root.AddChild("Human");
        for (std::size_t i = 0; i < shape.pedestrians.size(); ++i) {
            rr::TemplateNode& walker = human.AddChild(std::to_string(i));
            walker.tag = "Man";
            walker.localPosition = {static_cast<float>(i), 0.0f, -1.0f};
            walker.AddComponent<ManMove>().routines = shape.pedestrians[i];
        }
    }
    root.AddChild("Id " + std::to_string(id));
    return rr::Template(std::move(root));
}

// Decoration skin `skin` of a lot class: a marker child and an "Event" group
// of two seasonal decorations, the first inactive, the second active.
inline rr::Template MakeDecoration(const std::string& lot, int skin) {
    rr::TemplateNode root("deco_" + lot + "_" + std::to_string(skin));
    root.AddChild("Skin " + std::to_string(skin));
    rr::TemplateNode& event = root.AddChild("Event");
    event.AddChild("Halloween").active = false;
    event.AddChild("Later");
    return rr::Template(std::move(root));
}

class LevelFlowTest : public ::testing::Test {
protected:
    LevelFlowTest() : prefs(store) { rr::Preferences::Install(&prefs); }

    ~LevelFlowTest() override {
        loop.reset();
        rr::Preferences::Install(nullptr);
    }

    // Builds the scene; `levels` become the catalogue (71 default levels of
    // two cars when empty). The first level is built on the first frame.
    void Build(std::vector<rr::Template> levels = {}) {
        if (levels.empty()) {
            for (int i = 0; i < GameManager::MAX_LEVEL; ++i) {
                levels.push_back(MakeLevel(i));
            }
        }
        loop = std::make_unique<rr::FrameLoop>();
        rr::Scene& scene = loop->GetScene();
        rr::GameObject& camera = scene.CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera.AddComponent<rr::Camera>();

        rr::GameObject& managers = scene.CreateGameObject("Managers");
        managers.SetActive(false);
        data = &managers.AddComponent<DataGame>();
        pool = &managers.AddComponent<ObjectPooling>();
        pool->levels.assign(levels.begin(), levels.end());
        pool->challenges = {MakeLevel(100, TinyLevel().Cars(1))};
        for (const char* lot : {"3x3", "3x5", "4x4", "4x8", "5x6", "9x9", "15x25"}) {
            Envi envi;
            for (int skin = 0; skin < 3; ++skin) {
                envi.envis.push_back(MakeDecoration(lot, skin));
            }
            pool->envis.push_back(std::move(envi));
        }
        rr::TemplateNode man("man");
        man.AddChild("Body").AddChild("Anim");
        pool->mans = {rr::Template(std::move(man))};
        levelControl = &managers.AddComponent<LevelControl>();
        manager = &managers.AddComponent<GameManager>();
        managers.SetActive(true);
    }

    // Builds the scene and runs its first frame, which starts the first level.
    void Start(std::vector<rr::Template> levels = {}) {
        Build(std::move(levels));
        loop->RunFrames(1);
    }

    void Advance(double seconds) { loop->RunSeconds(seconds); }

    int Saved() const { return prefs.GetInt("LEVEL"); }

    // The id marker of the level in play; -1 if none.
    int BuiltId() const {
        rr::GameObject* level = manager->curLevel.Get();
        if (level == nullptr) {
            return -1;
        }
        for (const auto& child : level->Children()) {
            if (child->Name().rfind("Id ", 0) == 0) {
                return std::stoi(child->Name().substr(3));
            }
        }
        return -1;
    }

    // Counts every car of the level out, as the exit barrier would.
    void AllCarsOut() {
        for (int i = 0; i < manager->totalCars; ++i) {
            manager->CarOut();
        }
    }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    std::unique_ptr<rr::FrameLoop> loop;
    DataGame* data = nullptr;
    ObjectPooling* pool = nullptr;
    LevelControl* levelControl = nullptr;
    GameManager* manager = nullptr;
};
