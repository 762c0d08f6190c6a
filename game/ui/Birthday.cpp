/*
 * Turns three drop-downs into one saved date. Start fills them and then listens to year and month,
 * whose changes rebuild the days; Update keeps the button in step with the choices, and Regist
 * starts the saving. Each drop-down has a value list beside it: option i stands for list[i], and
 * option 0 means nothing is chosen yet. The lists and the options must therefore be refilled
 * together, which Fill does.
 */
#include "game/ui/Birthday.h"

#include <chrono>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/LabelFile.h"
#include "game/flow/Stopover.h"
#include "game/ui/BirthdayPaths.h"

namespace birthday {

int DaysInMonth(int year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        // 2024 and 2000 have 29 days, 1900 and 2023 have 28: a century counts as a leap year only
        // when 400 divides it.
        case 2: return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
        default: return 31;
    }
}

std::string Label(const std::string& key) { return screens::LabelFrom(ui_paths::birthday::kLabels, key); }

std::string FormatDate(int year, int month, int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace birthday

namespace {

constexpr int kFirstYear = 1920;
int LocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900.
    return local.tm_year + 1900;
}

// Option 0 (caption `none`, value `noneValue`) then one option per value, written by the caption `each`.
void Fill(engine::Dropdown* d, std::vector<int>& list, const char* none, int noneValue, int from, int to,
          const char* each) {
    // Starts the list afresh with the "nothing chosen" value, so that list and texts keep the same
    // length and order.
    list.assign(1, noneValue);
    std::vector<std::string> texts{birthday::Label(none)};
    const std::string pattern = birthday::Label(each);
    for (int v = from; v <= to; ++v) {
        list.push_back(v);
        texts.push_back(SystemTextManager::TextReplace(pattern, "[num]", {std::to_string(v)}));
    }
    // The value list is filled even when the drop-down is missing.
    if (!d) return;
    d->ClearOptions();
    d->AddOptions(texts);
    // Back to "nothing chosen" without calling the value listeners, which would otherwise rebuild
    // the days in the middle of a fill.
    d->SetValueWithoutNotify(0);
    d->RefreshShownValue();
}

}  // namespace

// The listeners are added after the first fill, so they hear only later changes.
void BirthdayMenu::Start() {
    DropDownInit();
    if (dropDownYear) dropDownYear->onValueChanged.AddListener([this](int) { DropDownDayUpdate(); });
    if (dropDownMonth) dropDownMonth->onValueChanged.AddListener([this](int) { DropDownDayUpdate(); });

    if (MyDialog* dialog = MyDialog::Instance())
        dialog->ShowDialogCloseStart(birthday::Label("Notice"), "", MyDialog::SS);
}

void BirthdayMenu::DropDownInit() {
    if (currentYear == 0) currentYear = LocalYear();
    // Option 0 holds 1919, the year before the first, so option i is the year 1919 + i; option 66
    // is 1985.
    Fill(dropDownYear.get(), yearList, "Year", kFirstYear - 1, kFirstYear, currentYear - 1, "EachYear");
    Fill(dropDownMonth.get(), monthList, "Month", 0, 1, 12, "EachMonth");
    // The range from 1 to 0 is empty: there are no days to pick until a year and a month are
    // chosen.
    Fill(dropDownDay.get(), dayList, "Day", 0, 1, 0, "EachDay");
}

// A change of year or month also clears the chosen day, even if the new month has it, so the
// player has to pick the day again.
void BirthdayMenu::DropDownDayUpdate() {
    if (!dropDownYear || !dropDownMonth) return;
    const int y = dropDownYear->value(), m = dropDownMonth->value();
    // Index 0 is the caption option and no real year or month, so it leaves the day list empty.
    // February 2023 gives 28 days.
    const int days = (y == 0 || m == 0)
                         ? 0
                         : birthday::DaysInMonth(yearList[static_cast<size_t>(y)], monthList[static_cast<size_t>(m)]);
    Fill(dropDownDay.get(), dayList, "Day", 0, 1, days, "EachDay");
}

bool BirthdayMenu::Complete() const {
    for (const auto* d : {dropDownYear.get(), dropDownMonth.get(), dropDownDay.get()})
        if (!d || d->value() <= 0) return false;
    return true;
}

void BirthdayMenu::Update() {
    if (DecideButton) DecideButton->set_interactable(Complete());
}

void BirthdayMenu::Regist() {
    // Tested again here because the button is only brought up to date once per Update.
    if (Complete()) StartCoroutine(RegistRoutine());
}

// Relies on Regist having checked that all three drop-downs exist and have a choice. Input is off
// during the requests and comes back on when either fails, so the player can try again; after
// success it is left off for the scene change.
engine::Routine BirthdayMenu::RegistRoutine() {
    MyWebRequest::SetInputActive(false);
    const auto at = [](const std::vector<int>& list, const engine::Dropdown* d) {
        const size_t i = static_cast<size_t>(d->value());
        return i < list.size() ? list[i] : 0;
    };
    const std::string date = birthday::FormatDate(at(yearList, dropDownYear.get()), at(monthList, dropDownMonth.get()),
                                                  at(dayList, dropDownDay.get()));
    // This form always says "ja", whatever the interface language.
    engine::WWWForm form;
    form.AddField("birthday", date);
    form.AddField("lang", "ja");
    engine::Routine save = MyWebRequest::Post("user/birthday/save", MyWebRequest::YESNO, form, true);
    if (!co_await std::move(save)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    engine::Routine status = MyWebRequest::Post("user/status", MyWebRequest::YESNO);
    if (!co_await std::move(status)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Set before the load, because the stopover scene needs to know where to go on to.
    Stopover::nextScene = "Story";
    engine::SceneManager::LoadScene("Stopover");
}
