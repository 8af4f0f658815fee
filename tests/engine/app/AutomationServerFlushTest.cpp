#include "engine/app/AutomationServer.h"
#include "engine/app/FrameLoop.h"
#include "engine/scene/Ref.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace rr {
namespace {

// Commands run between frames, so nothing else frees what one destroys: the
// server does, before the next command (or the next frame) can see it.
TEST(AutomationServerFlushTest, WhatACommandDestroysIsGoneWhenItAnswers) {
    FrameLoop loop;
    AutomationServer server;
    server.Register("drop", "drop PATH", 1, 1, [](const AutomationServer::Arguments& args) {
        Scene::Current()->Destroy(*Scene::Current()->Find(args[0]));
        return AutomationReply::Ok();
    });
    server.Register("drop-then-fail", "drop-then-fail PATH", 1, 1,
                    [](const AutomationServer::Arguments& args) -> AutomationReply {
                        Scene::Current()->Destroy(*Scene::Current()->Find(args[0]));
                        throw std::runtime_error("half done");
                    });
    for (const char* command : {"drop", "drop-then-fail"}) {
        Ref<GameObject> doomed(loop.GetScene().CreateGameObject("Doomed"));
        server.Execute(std::string(command) + " Doomed");
        EXPECT_FALSE(doomed) << command;
    }
    EXPECT_TRUE(loop.GetScene().RootObjects().empty());
}

} // namespace
} // namespace rr
