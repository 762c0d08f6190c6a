// The settings scene: four pages in a ring (L and R shoulders): the touch
// sliders whose values are stored, then the pad pages for sound, story and
// the system voice, whose changes are confirmed or discarded.
#include <map>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigWidgets.h"
#include "game/core/services/ISoundService.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"

using namespace engine;
using namespace screens::palette;

namespace screens {
namespace {

// The settings labels have no entries in the system texts; they are kept
// here per language, English for the languages not listed (Italian).
enum class L {
    Title, PageQuick, PageSound, PageStory, PageVoice, Bgm, Se, Voice, MessageSpeed, WindowTransparency,
    TextTransparency, AutoSpeed, SkipSpeed, ForcedSkip, FaceWindow, OtherVoices, SystemVoice, HintPad, HintTouch,
    On, Off
};

const std::map<std::string, std::map<L, std::string>>& LabelTable() {
    static const std::map<std::string, std::map<L, std::string>> table = {
        {"_en",
         {{L::Title, "Settings"}, {L::PageQuick, "Quick"}, {L::PageSound, "Sound"}, {L::PageStory, "Story"},
          {L::PageVoice, "System voice"}, {L::Bgm, "Music"}, {L::Se, "Sound effects"}, {L::Voice, "Voices"},
          {L::MessageSpeed, "Text speed"}, {L::WindowTransparency, "Message window"},
          {L::TextTransparency, "Message text"}, {L::AutoSpeed, "Auto speed"}, {L::SkipSpeed, "Skip speed"},
          {L::ForcedSkip, "Skip unread text"}, {L::FaceWindow, "Face window"}, {L::OtherVoices, "Other voices"},
          {L::SystemVoice, "Menu voice"},
          {L::HintPad, "L / R  page     ◀ ▶  change     ○  save     △  reset     ×  back"},
          {L::HintTouch, "Changes made here are kept at once."}, {L::On, "ON"}, {L::Off, "OFF"}}},
        {"_ja",
         {{L::Title, "設定"}, {L::PageQuick, "かんたん"}, {L::PageSound, "サウンド"}, {L::PageStory, "ストーリー"},
          {L::PageVoice, "システムボイス"}, {L::Bgm, "BGM"}, {L::Se, "効果音"}, {L::Voice, "ボイス"},
          {L::MessageSpeed, "文字送り速度"}, {L::WindowTransparency, "ウィンドウ透過度"},
          {L::TextTransparency, "文字透過度"}, {L::AutoSpeed, "オート速度"}, {L::SkipSpeed, "スキップ速度"},
          {L::ForcedSkip, "未読スキップ"}, {L::FaceWindow, "顔ウィンドウ"}, {L::OtherVoices, "その他のボイス"},
          {L::SystemVoice, "メニューボイス"},
          {L::HintPad, "L / R  ページ     ◀ ▶  変更     ○  保存     △  初期化     ×  戻る"},
          {L::HintTouch, "ここでの変更はすぐに保存されます。"}, {L::On, "ON"}, {L::Off, "OFF"}}},
        {"_ar",
         {{L::Title, "الإعدادات"}, {L::PageQuick, "سريع"}, {L::PageSound, "الصوت"}, {L::PageStory, "القصة"},
          {L::PageVoice, "صوت النظام"}, {L::Bgm, "الموسيقى"}, {L::Se, "المؤثرات الصوتية"}, {L::Voice, "الأصوات"},
          {L::MessageSpeed, "سرعة النص"}, {L::WindowTransparency, "نافذة الرسائل"},
          {L::TextTransparency, "نص الرسائل"}, {L::AutoSpeed, "سرعة التشغيل التلقائي"},
          {L::SkipSpeed, "سرعة التخطي"}, {L::ForcedSkip, "تخطي النص غير المقروء"}, {L::FaceWindow, "نافذة الوجه"},
          {L::OtherVoices, "أصوات أخرى"}, {L::SystemVoice, "صوت القائمة"},
          {L::HintPad, "L / R  صفحة     ◀ ▶  تغيير     ○  حفظ     △  إعادة     ×  رجوع"},
          {L::HintTouch, "تُحفظ التغييرات هنا فورًا."}, {L::On, "تشغيل"}, {L::Off, "إيقاف"}}},
        {"_de",
         {{L::Title, "Einstellungen"}, {L::PageQuick, "Schnell"}, {L::PageSound, "Ton"}, {L::PageStory, "Geschichte"},
          {L::PageVoice, "Systemstimme"}, {L::Bgm, "Musik"}, {L::Se, "Soundeffekte"}, {L::Voice, "Stimmen"},
          {L::MessageSpeed, "Textgeschwindigkeit"}, {L::WindowTransparency, "Textfenster"},
          {L::TextTransparency, "Nachrichtentext"}, {L::AutoSpeed, "Auto-Tempo"}, {L::SkipSpeed, "Skip-Tempo"},
          {L::ForcedSkip, "Ungelesenes überspringen"}, {L::FaceWindow, "Gesichtsfenster"},
          {L::OtherVoices, "Andere Stimmen"}, {L::SystemVoice, "Menüstimme"},
          {L::HintPad, "L / R  Seite     ◀ ▶  ändern     ○  speichern     △  zurücksetzen     ×  zurück"},
          {L::HintTouch, "Änderungen hier werden sofort gespeichert."}, {L::On, "AN"}, {L::Off, "AUS"}}},
        {"_fr",
         {{L::Title, "Paramètres"}, {L::PageQuick, "Rapide"}, {L::PageSound, "Son"}, {L::PageStory, "Histoire"},
          {L::PageVoice, "Voix système"}, {L::Bgm, "Musique"}, {L::Se, "Effets sonores"}, {L::Voice, "Voix"},
          {L::MessageSpeed, "Vitesse du texte"}, {L::WindowTransparency, "Fenêtre de dialogue"},
          {L::TextTransparency, "Texte des messages"}, {L::AutoSpeed, "Vitesse auto"},
          {L::SkipSpeed, "Vitesse de saut"}, {L::ForcedSkip, "Passer le texte non lu"},
          {L::FaceWindow, "Fenêtre du visage"}, {L::OtherVoices, "Autres voix"}, {L::SystemVoice, "Voix du menu"},
          {L::HintPad, "L / R  page     ◀ ▶  modifier     ○  enregistrer     △  réinitialiser     ×  retour"},
          {L::HintTouch, "Les modifications sont enregistrées immédiatement."}, {L::On, "OUI"}, {L::Off, "NON"}}},
        {"_pt",
         {{L::Title, "Configurações"}, {L::PageQuick, "Rápido"}, {L::PageSound, "Som"}, {L::PageStory, "História"},
          {L::PageVoice, "Voz do sistema"}, {L::Bgm, "Música"}, {L::Se, "Efeitos sonoros"}, {L::Voice, "Vozes"},
          {L::MessageSpeed, "Velocidade do texto"}, {L::WindowTransparency, "Janela de mensagens"},
          {L::TextTransparency, "Texto das mensagens"}, {L::AutoSpeed, "Velocidade automática"},
          {L::SkipSpeed, "Velocidade de pular"}, {L::ForcedSkip, "Pular texto não lido"},
          {L::FaceWindow, "Janela do rosto"}, {L::OtherVoices, "Outras vozes"}, {L::SystemVoice, "Voz do menu"},
          {L::HintPad, "L / R  página     ◀ ▶  alterar     ○  salvar     △  redefinir     ×  voltar"},
          {L::HintTouch, "As alterações feitas aqui são salvas na hora."}, {L::On, "LIG"}, {L::Off, "DESL"}}},
        {"_es",
         {{L::Title, "Ajustes"}, {L::PageQuick, "Rápido"}, {L::PageSound, "Sonido"}, {L::PageStory, "Historia"},
          {L::PageVoice, "Voz del sistema"}, {L::Bgm, "Música"}, {L::Se, "Efectos de sonido"}, {L::Voice, "Voces"},
          {L::MessageSpeed, "Velocidad del texto"}, {L::WindowTransparency, "Ventana de mensajes"},
          {L::TextTransparency, "Texto de mensajes"}, {L::AutoSpeed, "Velocidad automática"},
          {L::SkipSpeed, "Velocidad de salto"}, {L::ForcedSkip, "Saltar texto no leído"},
          {L::FaceWindow, "Ventana de rostro"}, {L::OtherVoices, "Otras voces"}, {L::SystemVoice, "Voz del menú"},
          {L::HintPad, "L / R  página     ◀ ▶  cambiar     ○  guardar     △  restablecer     ×  volver"},
          {L::HintTouch, "Los cambios se guardan al instante."}, {L::On, "SÍ"}, {L::Off, "NO"}}},
        {"_ru",
         {{L::Title, "Настройки"}, {L::PageQuick, "Быстрые"}, {L::PageSound, "Звук"}, {L::PageStory, "История"},
          {L::PageVoice, "Системный голос"}, {L::Bgm, "Музыка"}, {L::Se, "Звуковые эффекты"}, {L::Voice, "Голоса"},
          {L::MessageSpeed, "Скорость текста"}, {L::WindowTransparency, "Окно сообщений"},
          {L::TextTransparency, "Текст сообщений"}, {L::AutoSpeed, "Скорость авто"},
          {L::SkipSpeed, "Скорость пропуска"}, {L::ForcedSkip, "Пропуск непрочитанного"},
          {L::FaceWindow, "Окно портрета"}, {L::OtherVoices, "Другие голоса"}, {L::SystemVoice, "Голос меню"},
          {L::HintPad, "L / R  страница     ◀ ▶  изменить     ○  сохранить     △  сброс     ×  назад"},
          {L::HintTouch, "Изменения сохраняются сразу."}, {L::On, "ВКЛ"}, {L::Off, "ВЫКЛ"}}},
        {"_id",
         {{L::Title, "Pengaturan"}, {L::PageQuick, "Cepat"}, {L::PageSound, "Suara"}, {L::PageStory, "Cerita"},
          {L::PageVoice, "Suara sistem"}, {L::Bgm, "Musik"}, {L::Se, "Efek suara"}, {L::Voice, "Suara karakter"},
          {L::MessageSpeed, "Kecepatan teks"}, {L::WindowTransparency, "Jendela pesan"},
          {L::TextTransparency, "Teks pesan"}, {L::AutoSpeed, "Kecepatan otomatis"},
          {L::SkipSpeed, "Kecepatan lewati"}, {L::ForcedSkip, "Lewati teks belum dibaca"},
          {L::FaceWindow, "Jendela wajah"}, {L::OtherVoices, "Suara lainnya"}, {L::SystemVoice, "Suara menu"},
          {L::HintPad, "L / R  halaman     ◀ ▶  ubah     ○  simpan     △  atur ulang     ×  kembali"},
          {L::HintTouch, "Perubahan di sini langsung disimpan."}, {L::On, "AKTIF"}, {L::Off, "MATI"}}},
        {"_ko",
         {{L::Title, "설정"}, {L::PageQuick, "간단"}, {L::PageSound, "사운드"}, {L::PageStory, "스토리"},
          {L::PageVoice, "시스템 보이스"}, {L::Bgm, "BGM"}, {L::Se, "효과음"}, {L::Voice, "보이스"},
          {L::MessageSpeed, "텍스트 속도"}, {L::WindowTransparency, "창 투명도"},
          {L::TextTransparency, "텍스트 투명도"}, {L::AutoSpeed, "오토 속도"}, {L::SkipSpeed, "스킵 속도"},
          {L::ForcedSkip, "읽지 않은 텍스트 스킵"}, {L::FaceWindow, "얼굴 창"}, {L::OtherVoices, "기타 보이스"},
          {L::SystemVoice, "메뉴 보이스"},
          {L::HintPad, "L / R  페이지     ◀ ▶  변경     ○  저장     △  초기화     ×  뒤로"},
          {L::HintTouch, "여기서 변경한 내용은 바로 저장됩니다."}, {L::On, "ON"}, {L::Off, "OFF"}}},
    };
    return table;
}

std::string Tr(L key) {
    const auto& table = LabelTable();
    auto lang = table.find(Config::GetLanguage());
    if (lang == table.end()) lang = table.find("_en");
    auto it = lang->second.find(key);
    return it != lang->second.end() ? it->second : table.at("_en").at(key);
}

bool RightToLeft() { return Config::GetLangType() == Config::Arabic; }
TextAnchor RowAlign() { return RightToLeft() ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft; }

constexpr float kPanelX = 160, kPanelY = -200, kPanelW = 1600, kPanelH = 700;
constexpr float kRowH = 96, kRowGap = 12, kLabelW = 560, kTrackX = 640, kTrackW = 860, kTrackH = 36;

struct PageBuild {
    GameObject* page = nullptr;
    RectTransform* panel = nullptr;
    std::vector<Selectable*> rows;
};

PageBuild MakePage(RectTransform* root, const std::string& name, int index, const std::vector<L>& tabs, L hint) {
    PageBuild b;
    b.page = GameObject::Create(name, root);
    b.page->transform()->StretchToParent();
    RectTransform* p = b.page->transform();
    Box(p, "Header", {0, 0}, {1920, 140}, kPanel);
    LabelAt(p, "Title", {80, -20}, {560, 100}, Tr(L::Title), 56, kText, RowAlign());
    for (size_t i = 0; i < tabs.size(); ++i) {
        bool current = static_cast<int>(i) == index;
        Image* tab = Box(p, "Tab" + std::to_string(i), {700 + 300.0f * static_cast<float>(i), -40}, {280, 70},
                         current ? kAccent : kRow);
        Label(tab->transform(), "Text", Tr(tabs[i]), 30, current ? kDarkText : kDimText, TextAnchor::MiddleCenter);
    }
    b.panel = Box(p, "Panel", {kPanelX, kPanelY}, {kPanelW, kPanelH}, kPanel)->transform();
    LabelAt(p, "Hint", {kPanelX, -940}, {kPanelW, 80}, Tr(hint), 30, kDimText, TextAnchor::MiddleCenter);
    return b;
}

// A selectable row with its label; moves left and right stay on the row.
Button* MakeRow(PageBuild& b, const std::string& name, L label) {
    const float y = -40 - static_cast<float>(b.rows.size()) * (kRowH + kRowGap);
    Image* row = Box(b.panel, name, {40, y}, {kPanelW - 80, kRowH}, Color::white());
    auto* button = row->gameObject()->AddComponent<Button>();
    button->targetGraphic = row;
    button->colors.normalColor = kRow;
    button->colors.highlightedColor = kRow;
    button->colors.selectedColor = Color(0.36f, 0.42f, 0.62f);
    button->colors.pressedColor = Color(0.36f, 0.42f, 0.62f);
    button->colors.fadeDuration = 0;
    button->navigation.mode = Navigation::Mode::Vertical;
    LabelAt(row->transform(), "Label", {32, 0}, {kLabelW - 32, kRowH}, Tr(label), 36, kText, RowAlign());
    b.rows.push_back(button);
    return button;
}

Image* Track(RectTransform* row) {
    return Box(row, "Track", {kTrackX, -(kRowH - kTrackH) / 2}, {kTrackW, kTrackH}, Color(0.12f, 0.14f, 0.22f));
}

void AddBar(PageBuild& b, const std::string& name, L label, bool ConfigBar::*flag) {
    Button* row = MakeRow(b, name, label);
    Image* track = Track(row->transform());
    Image* fill = Box(track->transform(), "Bar", {0, 0}, {kTrackW, kTrackH}, kAccent);
    fill->raycastTarget = false;
    auto* companion = row->gameObject()->AddComponent<MyButtonSliderEvent>();
    auto* bar = row->gameObject()->AddComponent<ConfigBar>();
    bar->rt = fill->transform();
    bar->mybutontslider = companion;
    bar->*flag = true;
}

void AddSwitch(PageBuild& b, const std::string& name, L label, bool ConfigOnOff::*flag, const std::string& group = "") {
    Button* row = MakeRow(b, name, label);
    Image* knob = Box(row->transform(), "Switch", {kTrackX, -(kRowH - 60) / 2}, {220, 60}, kAccent);
    Text* caption = Label(knob->transform(), "Text", Tr(L::On), 32, kDarkText, TextAnchor::MiddleCenter);
    LabelAt(row->transform(), "Arrows", {kTrackX + 240, 0}, {200, kRowH}, "◀ ▶", 30, kDimText);
    auto* companion = row->gameObject()->AddComponent<MyButtonSliderEvent>();
    auto* onOff = row->gameObject()->AddComponent<ConfigOnOff>();
    onOff->mybutontslider = companion;
    onOff->*flag = true;
    onOff->VoiceGroup = group;
    auto* look = knob->gameObject()->AddComponent<ChangeOnOffImage>();
    look->onOff = onOff;
    look->image = knob;
    look->caption = caption;
    look->onColor = kAccent;
    look->offColor = Color(0.45f, 0.47f, 0.55f);
    look->onText = Tr(L::On);
    look->offText = Tr(L::Off);
}

void AddSlider(PageBuild& b, const std::string& name, L label, bool ConfigSlider::*flag) {
    const float y = -40 - static_cast<float>(b.rows.size()) * (kRowH + kRowGap);
    Image* row = Box(b.panel, name, {40, y}, {kPanelW - 80, kRowH}, kRow);
    row->raycastTarget = false;
    LabelAt(row->transform(), "Label", {32, 0}, {kLabelW - 32, kRowH}, Tr(label), 36, kText, RowAlign());
    Slider* slider = MakeSlider(row->transform(), "Slider", {kTrackX, -(kRowH - kTrackH) / 2}, {kTrackW, kTrackH});
    slider->navigation.mode = Navigation::Mode::Vertical;
    auto* cs = slider->gameObject()->AddComponent<ConfigSlider>();
    cs->slider = slider;
    cs->*flag = true;
    cs->Bind();
    b.rows.push_back(slider);
}

// Distinct pictures for the system-voice characters, made in code.
std::vector<SpritePtr> VoicePictures(int count) {
    std::vector<SpritePtr> out;
    for (int i = 0; i < count; ++i) {
        const float hue = static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        Color base(0.4f + 0.5f * hue, 0.75f - 0.4f * hue, 0.9f - 0.3f * hue);
        auto tex = std::make_shared<Texture>(220, 220, base);
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 220; ++x) {
                const int dx = x - 110, dy = y - 120;
                if (dx * dx + dy * dy < 60 * 60) tex->SetPixel(x, y, Color(0.98f, 0.9f, 0.82f));  // face
                if (y < 40 && dx * dx < 90 * 90) tex->SetPixel(x, y, Color(0.2f, 0.15f, 0.3f));  // shoulders
            }
        out.push_back(Sprite::Create(tex));
    }
    return out;
}

void Link(std::vector<PageBuild>& pages) {
    const size_t n = pages.size();
    for (size_t i = 0; i < n; ++i) {
        auto* controller = pages[i].page->AddComponent<ConfigPage>();
        controller->ChangeUI_L = pages[(i + n - 1) % n].page;
        controller->ChangeUI_R = pages[(i + 1) % n].page;
        controller->cancelUI = {pages[0].page};
        if (!pages[i].rows.empty()) controller->firstSelected = pages[i].rows.front()->gameObject();
        if (i != 0) pages[i].page->SetActive(false);
    }
}

}  // namespace

void BuildConfigMain(Scene& scene) {
    RectTransform* root = MakeScreenCanvas(scene, "ConfigCanvas");
    const std::vector<L> tabs = {L::PageQuick, L::PageSound, L::PageStory, L::PageVoice};
    std::vector<PageBuild> pages;

    PageBuild quick = MakePage(root, "PageQuick", 0, tabs, L::HintTouch);
    AddSlider(quick, "BGM", L::Bgm, &ConfigSlider::bgm);
    AddSlider(quick, "SE", L::Se, &ConfigSlider::se);
    AddSlider(quick, "VOICE", L::Voice, &ConfigSlider::voice);
    AddSlider(quick, "MessageSpeed", L::MessageSpeed, &ConfigSlider::messageSpeed);
    AddSlider(quick, "MessageTransparent", L::WindowTransparency, &ConfigSlider::messageTransparent);
    AddSlider(quick, "MessageTextTransparent", L::TextTransparency, &ConfigSlider::messageTextTransparent);
    pages.push_back(quick);

    PageBuild sound = MakePage(root, "PageSound", 1, tabs, L::HintPad);
    AddBar(sound, "BGM", L::Bgm, &ConfigBar::bgm);
    AddBar(sound, "SE", L::Se, &ConfigBar::se);
    AddBar(sound, "VOICE", L::Voice, &ConfigBar::voice);
    AddSwitch(sound, "ETC", L::OtherVoices, &ConfigOnOff::isVoice, "ETC");
    pages.push_back(sound);

    PageBuild story = MakePage(root, "PageStory", 2, tabs, L::HintPad);
    AddBar(story, "MessageSpeed", L::MessageSpeed, &ConfigBar::messageSpeed);
    AddBar(story, "MessageTransparent", L::WindowTransparency, &ConfigBar::messageTransparent);
    AddBar(story, "AutoSpeed", L::AutoSpeed, &ConfigBar::autoSpeed);
    AddBar(story, "SkipSpeed", L::SkipSpeed, &ConfigBar::skipSpeed);
    AddSwitch(story, "SkipMode", L::ForcedSkip, &ConfigOnOff::isSkipMode);
    AddSwitch(story, "FaceWindow", L::FaceWindow, &ConfigOnOff::isFaceWindow);
    pages.push_back(story);

    PageBuild voice = MakePage(root, "PageVoice", 3, tabs, L::HintPad);
    Button* row = MakeRow(voice, "SystemVoice", L::SystemVoice);
    row->transform()->sizeDelta.y = 300;
    Image* portrait = Box(row->transform(), "Portrait", {kTrackX + 140, -40}, {220, 220}, Color::white());
    portrait->raycastTarget = false;
    LabelAt(row->transform(), "Left", {kTrackX, -40}, {120, 220}, "◀", 48, kDimText, TextAnchor::MiddleCenter);
    LabelAt(row->transform(), "Right", {kTrackX + 380, -40}, {120, 220}, "▶", 48, kDimText, TextAnchor::MiddleCenter);
    auto* companion = row->gameObject()->AddComponent<MyButtonSliderEvent>();
    auto* selector = row->gameObject()->AddComponent<ConfigSystemVoice>();
    selector->mybutontslider = companion;
    selector->targetImage = portrait;
    selector->sprites = VoicePictures(SoundService::Get().SysVoiceCharaMax() + 1);
    pages.push_back(voice);

    Link(pages);
}

}  // namespace screens
