// The dialog and caption texts written in Japanese read word for word so for
// a Japanese player and in the player's own language for everyone else.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/LabelFile.h"

namespace {

// One row holds the label's group and key and the exact text expected in each of the three
// languages.
struct FixedText {
    const char* group;
    const char* key;
    const char* ja;
    const char* en;
    const char* ko;
};

const FixedText kTexts[] = {
    {"Home", "BirthdayUnset", "未登録", "Not registered", "미등록"},
    {"MiniGame", "StressCheckNoHistory",
     "ストレスチェックの結果は、最大３回分記録されます。\n結果と合せてメモを登録することができるので、感じたことやその"
     "時の状況などを記入して、ストレス状況の改善に役立ててください。",
     "Up to 3 stress check results are kept.\nYou can add a note to each result, so write down how you felt and what "
     "was happening at the time, and use it to ease your stress.",
     "스트레스 체크 결과는 최대 3회분까지 기록됩니다.\n결과와 함께 메모를 등록할 수 있으니 느낀 점이나 그때의 상황 "
     "등을 적어 스트레스 상황 개선에 활용해 주세요."},
    {"MiniGame", "StressCheckDisclaimer",
     "・当アプリのストレスチェックを実施したことで、法令で定められているストレスチェックを行ったことにはなりません。"
     "\n・当ストレスチェックは診断ではございません。お客様の判断で必要に応じて専門の医療機関を受診ください。",
     "• Taking this app's stress check does not count as a stress check required by law.\n• This stress check is "
     "not a diagnosis. If you feel you need to, please see a medical specialist.",
     "• 이 앱의 스트레스 체크를 실시해도 법령으로 정해진 스트레스 체크를 실시한 것이 되지는 않습니다.\n• 이 스트레스 "
     "체크는 진단이 아닙니다. 필요하다고 판단되면 전문 의료기관에서 진료를 받아 주세요."},
    {"MiniGame", "StressCheckHeartsGained", "ストレスチェックの実施によりハートを[num]個獲得しました",
     "You earned [num] {one:heart|other:hearts} for taking the stress check",
     "스트레스 체크를 실시하여 하트를 [num]개 획득했습니다"},
    {"Album", "VoiceWaitForStory", "メインストーリー配信開始までお待ちください",
     "Please wait for the main story to be released", "메인 스토리 배포 시작까지 기다려 주세요"},
    {"Album", "StillReplayAsk", "スチルシーン再生を開始します。\nよろしいですか？",
     "The still scene will start playing.\nIs that all right?", "스틸 장면 재생을 시작합니다.\n괜찮으시겠습니까?"},
    {"EventEnd", "NeedPoint", "必要ポイント\u3000[num]", "Points needed: [num]", "필요 포인트 [num]"},
    {"StoryMenu", "RewindAsk", "選択したシーンまで巻き戻します。\nよろしいですか？",
     "Go back to the chosen scene?\nIs that all right?", "선택한 장면으로 되돌아갑니다.\n괜찮으시겠습니까?"},
    {"StoryMenu", "BackToStillsAsk", "画像集に戻ります。\nよろしいですか？",
     "Return to the picture gallery?\nIs that all right?", "이미지 갤러리로 돌아갑니다.\n괜찮으시겠습니까?"},
    {"StoryMenu", "BackToReplayAsk", "シーン再生に戻ります。\nよろしいですか？",
     "Return to the scene replay?\nIs that all right?", "장면 재생으로 돌아갑니다.\n괜찮으시겠습니까?"},
    {"StoryMenu", "JumpAsk", "次の選択肢までジャンプしますか？", "Jump to the next choice?",
     "다음 선택지까지 점프하시겠습니까?"},
};

TEST(FixedTexts, EachReadsAsWrittenInJapaneseAndInThePlayersLanguageElsewhere) {
    engine::Log::SetQuiet(true);
    // The system texts are static, so they are emptied first. Entries loaded by an earlier test
    // then cannot influence the labels.
    SystemTextManager::systemTextJson = {};
    // Each language is paired with a pointer to its column in FixedText. t.*l.text then reads the
    // expected text from the current row, so a further language needs one more field and one more
    // pair here.
    const struct {
        int language;
        const char* FixedText::*text;
    } languages[] = {
        {Config::Japanese, &FixedText::ja}, {Config::English, &FixedText::en}, {Config::Korean, &FixedText::ko}};
    for (const FixedText& t : kTexts) {
        for (const auto& l : languages) {
            // All rows fail at the same line, so the trace names the label and the language.
            SCOPED_TRACE(std::string(t.group) + "/" + t.key + " in language " + std::to_string(l.language));
            // LabelFrom takes no language argument, so the language has to be set before each
            // call.
            Config::languageType = l.language;
            EXPECT_EQ(screens::LabelFrom(t.group, t.key), t.*l.text);
        }
    }
    // languageType is static and would otherwise stay Korean, the last in the table, for tests
    // that run later in the same process.
    Config::languageType = Config::English;
}

}  // namespace
