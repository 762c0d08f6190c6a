/*
 * Answers refill requests without selling anything, either at once or after a notice has closed.
 */
#include "game/core/services/IRefillOffer.h"

#include "game/core/MyDialog.h"
#include "game/core/screens/LabelFile.h"

engine::Routine NoRefillOffer::Offer(RefillRequest, engine::Ref<engine::GameObject>) { co_return; }

engine::Routine RefillNotAvailable::Offer(RefillRequest, engine::Ref<engine::GameObject>) {
    MyDialog* dialog = MyDialog::Instance();
    // No path yields a value, so none reports a purchase.
    if (!dialog) co_return;
    engine::Routine notice = dialog->ShowDialogCLOSE(screens::LabelFrom(kLabels, "NotAvailable"), "", MyDialog::SS);
    co_await std::move(notice);
}
