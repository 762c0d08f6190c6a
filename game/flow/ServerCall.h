#pragma once
// One game-server call as the flow's routines make it: input blocked while
// it runs, the form's "lang" added here unless the form is given whole.
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/WWWForm.h"
#include "game/core/MyWebRequest.h"

namespace flow {

// A form of the given fields in order, then "lang".
// (No initializer lists: GCC 12 cannot keep one in a coroutine frame.)
engine::WWWForm Form();
engine::WWWForm Form(const std::string& name, const std::string& value);
engine::WWWForm Form(const std::string& name1, const std::string& value1, const std::string& name2,
                     const std::string& value2);

// The joined event's ID ("" without one) and the form of the event calls.
std::string JoiningEventID();
engine::WWWForm EventForm();

// The login bonus: the day to claim and the present the claim put in the box.
int NextLoginBonusDay();
std::string ClaimedPresentID();

// A newer application is required: the notice, the store page, then the
// title loaded directly.
engine::Routine NewVersionRoad();

// Posts and yields the call's result. Bound to a local before it is awaited:
// Post's defaulted arguments must not be temporaries of the awaiting frame.
engine::Routine Call(std::string path, MyWebRequest::ErrorDialogType type, engine::WWWForm form);
engine::Routine Call(std::string path, MyWebRequest::ErrorDialogType type);

}  // namespace flow
