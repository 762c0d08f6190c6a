#include "game/ui/Birthday.h"

#include <chrono>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/flow/Stopover.h"

namespace birthday {

int DaysInMonth(int year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2: return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
        default: return 31;
    }
}

std::string FormatDate(int year, int month, int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace birthday

namespace {

constexpr int kFirstYear = 1920;
constexpr const char* kNotice[] = {
    "次の画面で誕生日を登録してください。",
    "\n登録した誕生日にアプリを起動すると、キャラクターからのお祝いボイスを聴くことができます。",
    "\n一度登録した誕生日は変更することができませんので、ご注意ください。"};

int LocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Option 0 (`none`, value `noneValue`) then one option per value with `unit` after it.
void Fill(engine::Dropdown* d, std::vector<int>& list, const char* none, int noneValue, int from, int to,
          const char* unit) {
    list.assign(1, noneValue);
    std::vector<std::string> texts{none};
    for (int v = from; v <= to; ++v) {
        list.push_back(v);
        texts.push_back(std::to_string(v) + unit);
    }
    if (!d) return;
    d->ClearOptions();
    d->AddOptions(texts);
    d->SetValueWithoutNotify(0);
    d->RefreshShownValue();
}

}  // namespace

void BirthdayMenu::Start() {
    DropDownInit();
    if (dropDownYear) dropDownYear->onValueChanged.AddListener([this](int) { DropDownDayUpdate(); });
    if (dropDownMonth) dropDownMonth->onValueChanged.AddListener([this](int) { DropDownDayUpdate(); });

    std::string text;
    for (const char* part : kNotice) text += part;
    if (MyDialog* dialog = MyDialog::Instance()) dialog->ShowDialogCloseStart(text, "", MyDialog::SS);
}

void BirthdayMenu::DropDownInit() {
    if (currentYear == 0) currentYear = LocalYear();
    Fill(dropDownYear.get(), yearList, "年", kFirstYear - 1, kFirstYear, currentYear - 1, "年");
    Fill(dropDownMonth.get(), monthList, "月", 0, 1, 12, "月");
    Fill(dropDownDay.get(), dayList, "日", 0, 1, 0, "日");
}

void BirthdayMenu::DropDownDayUpdate() {
    if (!dropDownYear || !dropDownMonth) return;
    const int y = dropDownYear->value(), m = dropDownMonth->value();
    const int days = (y == 0 || m == 0)
                         ? 0
                         : birthday::DaysInMonth(yearList[static_cast<size_t>(y)], monthList[static_cast<size_t>(m)]);
    Fill(dropDownDay.get(), dayList, "日", 0, 1, days, "日");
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
    if (Complete()) StartCoroutine(RegistRoutine());
}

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
    Stopover::nextScene = "Story";
    engine::SceneManager::LoadScene("Stopover");
}
