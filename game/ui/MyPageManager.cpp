#include "game/ui/MyPageManager.h"

#include "game/ui/HomePopupChain.h"

void MyPageManager::Start() { StartCoroutine(home::PopupChain(gameObject(), StressCheckRecoveryPOP)); }
