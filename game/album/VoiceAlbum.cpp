/*
 * Shows the voice lines of the character whose tab is open and plays the one tapped. All state
 * comes from the shared voice record: rows are built from it, and each row's button keeps an index
 * into it rather than a copy. Update watches the tab strip and rebuilds the list when the tab
 * changes. A first play goes to the server, then marks the line heard in the record, and then the
 * row and tab marks are refreshed from that.
 */
#include "game/album/VoiceAlbum.h"

#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/VoiceAlbumPaths.h"
#include "game/assets/AtlasPicture.h"
#include "game/assets/AudioManager.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/flow/ServerCall.h"

namespace {

namespace paths = voice_paths;
using Line = VELQMainSystem::AlbumVoiceData;

// Points into the shared record itself, so a change made through it is seen by the whole album.
// Null while there is no record; fetch it again after a wait instead of keeping it.
std::vector<Line>* Lines() {
    auto& record = VELQMainSystem::albumVoiceGet;
    return record ? &record->voices : nullptr;
}

bool Unheard(const Line& line) { return line.have && !line.listened; }

engine::GameObject* Child(engine::GameObject* row, const char* path) {
    engine::RectTransform* t = row ? row->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

std::string WithoutExtension(const std::string& file) {
    return file.substr(0, file.size() - engine::Files::Extension(file).size());
}

}  // namespace

// The first character has no tab. With 6 characters, tab 4 gives index 5, the last one, and tab 5
// gives an empty ID. The test for negative k matters because -1 would otherwise turn into index 0.
std::string VoiceAlbum::TabCharacterID(int k) {
    const auto& record = VELQMainSystem::characterGet;
    const size_t at = static_cast<size_t>(k) + 1;
    if (!record || k < 0 || at >= record->characters.size()) return "";
    return record->characters[at].characterID;
}

void VoiceAlbum::Start() {
    audioManager = AudioManager::Instance();
    // Copied before the list is built, so the open tab is shown and Update does not see a change
    // and build it a second time.
    if (TAB1) tab1No = TAB1->tabNo;
    TabIconUpdate();
    InitVoiceList();
}

void VoiceAlbum::TabIconUpdate() {
    if (!TAB1) return;
    // Every mark goes off first and comes back for a tab with at least one unheard line, so
    // hearing the last one clears its tab.
    for (auto& tab : TAB1->tabList)
        if (tab.Icon) tab.Icon->SetActive(false);
    const auto* lines = Lines();
    if (!lines) return;
    for (const Line& line : *lines)
        for (int k = 0; k < TAB1->TabCount(); ++k) {
            const std::string id = TabCharacterID(k);
            auto& icon = TAB1->tabList[k].Icon;
            if (!id.empty() && line.charaID == id && Unheard(line) && icon) icon->SetActive(true);
        }
}

void VoiceAlbum::InitVoiceList() {
    MyWebRequest::SetInputActive(false);
    if (content)
        for (engine::GameObject* child : GetAllChildren::GetAll(content.get())) engine::Destroy(child);
    const std::string id = TabCharacterID(tab1No);
    if (const auto* lines = Lines(); lines && !id.empty())
        for (size_t at = 0; at < lines->size(); ++at)
            if ((*lines)[at].charaID == id) AddRow((*lines)[at], at);
    // Laid out before scrolling, so that the jump to the top is worked out from the new rows.
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content->transform());
    if (scrollRect) scrollRect->set_verticalNormalizedPosition(1);
    MyWebRequest::SetInputActive(true);
}

void VoiceAlbum::AddRow(const Line& line, size_t at) {
    const engine::Template* templ =
        engine::Resources::LoadTemplate(line.have ? voice_frame_prefab : voice_frame_unhave_prefab);
    if (!templ || !content) return;
    engine::GameObject* row = engine::Instantiate(*templ, content->transform());
    if (auto* text = Child(row, paths::kRowText) ? Child(row, paths::kRowText)->GetComponent<engine::Text>() : nullptr)
        text->text = line.description;
    engine::Ref<engine::GameObject> icon = Child(row, paths::kRowIcon);
    ShowAtlasPicture(icon.get(), kNewMarkPicture);
    if (icon) icon->SetActive(Unheard(line));
    engine::GameObject* buttonObj = Child(row, paths::kRowButton);
    if (auto* button = buttonObj ? buttonObj->GetComponent<engine::Button>() : nullptr) {
        // A reference the tap can test, as the album may be gone by then.
        engine::Ref<VoiceAlbum> self = this;
        // The line as the record holds it when tapped: its first play marks it heard there.
        button->onClick.AddListener([self, at, icon] {
            const auto* lines = Lines();
            if (self && lines && at < lines->size()) self->StartCoroutine(self->PlayVoice((*lines)[at], icon));
        });
    }
    row->SetActive(true);
}

void VoiceAlbum::Update() {
    if (TAB1 && TAB1->tabNo != tab1No) {
        tab1No = TAB1->tabNo;
        InitVoiceList();
    }
    if (commingSoonText) {
        const int tab = TAB1 ? TAB1->tabNo : tab1No;
        // Tabs count from 0 here, so the notice shows on the fourth and the sixth.
        commingSoonText->text = tab == 3 || tab == 5 ? screens::LabelFrom(album_widgets::kLabels, "VoiceWaitForStory")
                                                     : "";
    }
}

// Takes the line by value: the routine outlives several waits, during which the record may be
// replaced.
engine::Routine VoiceAlbum::PlayVoice(VELQMainSystem::AlbumVoiceData voiceData,
                                      engine::Ref<engine::GameObject> newIcon) {
    if (!voiceData.have) {
        audioManager->PlaySysSEStart("sysse_ok");
        if (MyDialog* dialog = MyDialog::Instance()) {
            engine::Routine shown = dialog->ShowDialogCLOSE(voiceData.conditonText, "", MyDialog::SS);
            co_await std::move(shown);
        }
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    if (!voiceData.listened) {
        engine::Routine call =
            // The listen path is written with its own leading slash, appended to the
            // base address like every other path.
            flow::Call("/user/albumvoice/listen", MyWebRequest::YESNO, flow::Form("voiceID", voiceData.voiceID));
        const bool ok = co_await std::move(call);
        // A refused report ends here, with the line neither marked nor played.
        if (!ok) {
            MyWebRequest::SetInputActive(true);
            co_return;
        }
        if (auto* lines = Lines())
            for (Line& line : *lines)
                if (line.voiceID == voiceData.voiceID) line.listened = true;
    }
    if (newIcon) newIcon->SetActive(false);
    TabIconUpdate();
    engine::Routine play = audioManager->PlayVoice(WithoutExtension(voiceData.voiceFile), "", 0);
    // This wait ends once the voice is under way, not at its end, so input returns while the line
    // is still sounding.
    co_await std::move(play);
    MyWebRequest::SetInputActive(true);
}
