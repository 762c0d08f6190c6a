#pragma once
// Sets up the push-notification client once per process and logs what it
// reports: whether it is available, a new registration token, an incoming
// message. Nothing is sent to the game server, stored or shown.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PushNotification : public engine::MonoBehaviour {
public:
    // The kept object, created on the first call.
    static PushNotification* EnsureOne();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // A weak handle: it reads null once the object is gone (a world reset).
    static inline engine::Ref<PushNotification> instance_;
    size_t tokenListener_ = 0, messageListener_ = 0;
    bool listening_ = false;
};

// An empty component; the notices players see belong to the notice screens.
class NoticeController : public engine::MonoBehaviour {};
