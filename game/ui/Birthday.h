#pragma once
// The birthday registration: year, month and day drop-downs, saved once on
// the server, then on to the story screen through the stopover.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"

namespace birthday {
// Days of a month of a year (leap years by the Gregorian rule).
int DaysInMonth(int year, int month);
// "1985-03-07": the year with at least four digits, month and day with two.
std::string FormatDate(int year, int month, int day);
// A caption of the screen in the player's language.
std::string Label(const std::string& key);
}  // namespace birthday

class BirthdayMenu : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Dropdown> dropDownYear, dropDownMonth, dropDownDay;
    std::vector<int> yearList, monthList, dayList;
    engine::Ref<engine::Button> DecideButton;
    // The current local year; the year options stop at the one before it.
    int currentYear = 0;

    void DropDownInit();
    void DropDownDayUpdate();
    void Regist();
    engine::Routine RegistRoutine();

protected:
    void Start() override;
    void Update() override;

private:
    bool Complete() const;
};

void RegisterBirthdayScene();
