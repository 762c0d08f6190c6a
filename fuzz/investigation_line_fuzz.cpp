// Feeds arbitrary bytes to the investigation command-line tokenizer and the
// condition evaluator: the first part as command lines, the second as a
// formula over variables read from the first line's parameters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/investigation/ConditionParser.h"
#include "game/investigation/ScenarioParser.h"
#include "game/story/ScriptText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Folder();
    const auto parts = fuzz::Parts(fuzz::Text(data, size), 2);
    ConditionParser::Variables vars;
    story::ScriptReader reader(parts[0]);
    while (auto line = reader.ReadLine()) {
        ScenarioParser::IsCommandFomatLine(*line);
        ScenarioParser::Dic dic = ScenarioParser::GetParseCommand(*line);
        if (dic.count(ScenarioParser::COMMAND) != 1) __builtin_trap();
        for (const auto& [key, value] : dic) vars[key] = value;
        ConditionParser::Eval(*line, vars);
    }
    ConditionParser::Eval(parts[1], vars);
    return 0;
}
