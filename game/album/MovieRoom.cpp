/*
 * Wires each movie button once, in Awake: a mark of 1 gives it a play listener, while any other
 * state gives it the error answer and the locked picture. A press hands the file name to the
 * hiding page and lets the showing page change over to it. The static returnfocus carries the
 * button's index past the scene change, so that Start can select the same button on the way back.
 * The two check components read the same marks on their own, one for a picture and one for a
 * count.
 */
#include "game/album/MovieRoom.h"

#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/ui/Graphic.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "game/stage/Split.h"

namespace {

// One marked name is enough: "a,b" passes when only b is marked. Names are looked up as written,
// so they must come without an extension.
bool AnyMarked(const std::string& names) {
    for (const std::string& name : stage::Split(names, ','))
        if (MovieRoom::Marked(name)) return true;
    return false;
}

// The image takes the sprite's own size, so the sprite has to be made in the size of the place it
// fills.
void ShowNoImage(engine::Image* image, const engine::SpritePtr& sprite) {
    if (!image || !sprite) return;
    image->sprite = sprite;
    image->SetNativeSize();
}

// A locked control answers with the error sound through its page.
void AnswerLocked(engine::Button* button, const engine::Ref<CommonUI>& page) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([page] {
        if (page) page->PlaySysSE("sysse_error");
    });
}

}  // namespace

bool MovieRoom::Marked(const std::string& name) {
    // Uses find rather than the index operator, so that asking about a movie never adds an entry
    // to the marks.
    auto it = ADVManagerStatics::AlreadyRead_Movie.find(name);
    return it != ADVManagerStatics::AlreadyRead_Movie.end() && it->second == 1;
}

void MovieRoom::SetMoviePlayerMode() { Movie::moviePlayerMode = true; }

void MovieRoom::Awake() {
    // Buttons and filename are paired by index; whatever the longer list has beyond the shorter
    // one is left unwired.
    for (size_t i = 0; i < Buttons.size() && i < filename.size(); ++i) {
        engine::Button* button = Buttons[i].get();
        if (!button) continue;
        if (!Marked(engine::Files::Stem(filename[i]))) {
            AnswerLocked(button, commonui_Show);
            ShowNoImage(button->GetComponent<engine::Image>(), noImage);
            continue;
        }
        Unlocked(static_cast<int>(i));
    }
}

void MovieRoom::Unlocked(int i) {
    engine::Ref<MovieRoom> self = this;
    Buttons[i]->onClick.AddListener([self, i] {
        if (!self) return;
        CommonUI* hide = self->commonui_Hide.get();
        CommonUI* show = self->commonui_Show.get();
        if (hide) hide->PlayMovie(self->filename[i]);
        if (show) {
            show->PlaySysSE("sysse_ok");
            show->SetMovieReturnScene("MovieRoom");
            show->ChangeUI(hide ? hide->gameObject() : nullptr);
        }
        // Being static, this outlives the room, which is gone while the movie plays.
        returnfocus = i;
        if (self->setfocusbutton) self->setfocusbutton->startfocus = self->Buttons[i].get();
        SetMoviePlayerMode();
    });
}

// A value of -1 means the room was not left through a movie, and the usual first focus applies.
// Otherwise that focus is switched off so it cannot override the button chosen here, and the index
// is reset so the next plain visit starts afresh.
void MovieRoom::Start() {
    if (returnfocus < 0) return;
    if (setfocusbutton) setfocusbutton->set_enabled(false);
    if (returnfocus < static_cast<int>(Buttons.size()) && Buttons[returnfocus]) Buttons[returnfocus]->Select();
    returnfocus = -1;
}

void MovieRoom_AlreadyReadCheck::Awake() {
    if (AnyMarked(filename)) return;
    AnswerLocked(button.get(), commonui);
    ShowNoImage(GetComponent<engine::Image>(), noImage);
}

// Counts entries, not single movies: with a, b and c all marked, {"a,b", "c"} gives 2.
void MovieRoom_AlreadyReadNumCheck::Awake() {
    int count = 0;
    for (const std::string& names : filenames)
        if (AnyMarked(names)) ++count;
    if (auto* text = GetComponent<engine::Text>()) text->text = std::to_string(count);
}

namespace {
[[maybe_unused]] const bool kStatics = engine::World::KeepStatics("MovieRoom", MovieRoom::returnfocus);
}  // namespace
