#pragma once
// What the device tells about itself for a support mail: its model name, the
// operating system's description and the name of the system language in
// English ("Japanese"). Replaceable, so that tests read fixed values.
#include <memory>
#include <string>
#include <utility>

namespace engine {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual std::string deviceModel() const = 0;
    virtual std::string operatingSystem() const = 0;
    virtual std::string systemLanguage() const = 0;

    static const DeviceInfo& Current();
    static void SetCurrent(std::shared_ptr<DeviceInfo> info);
};

// The machine the program runs on: uname for the model and the system, the
// locale variables for the language.
class HostDeviceInfo : public DeviceInfo {
public:
    std::string deviceModel() const override;
    std::string operatingSystem() const override;
    std::string systemLanguage() const override;
};

class FixedDeviceInfo : public DeviceInfo {
public:
    FixedDeviceInfo(std::string model, std::string os, std::string language)
        : model_(std::move(model)), os_(std::move(os)), language_(std::move(language)) {}
    std::string deviceModel() const override { return model_; }
    std::string operatingSystem() const override { return os_; }
    std::string systemLanguage() const override { return language_; }

private:
    std::string model_, os_, language_;
};

// The English name of a locale's language ("ja_JP.UTF-8" -> "Japanese");
// "Unknown" for one it does not know.
std::string LanguageNameOfLocale(const std::string& locale);

}  // namespace engine
