// The library's market area, user language and dictionary file name, and the ids of the product
// attributes they select: the product code of the market area and the description in the language.
#include "gw.h"
#include "productdb.h"
#include "zrcode.h"

#include <cstring>

namespace {

// The market areas (ISO 3166 alpha-3); the product code of area i is attribute 9500 + i.
const char* const kMarketAreas[] = {"FIN", "SWE", "GBR", "DEU", "NOR", "FRA", "ESP", "ITA", "POL", "DNK",
                                    "CZE", "PRT", "HUN", "NLD", "ISL", "EST", "LTU", "LVA", "RUS"};
constexpr int kMarketAreaCount = sizeof kMarketAreas / sizeof kMarketAreas[0];
constexpr int16_t kFirstCodeAttribute = 9500;
constexpr int16_t kFirstLanguage = 1510;
constexpr int kLanguageCount = 19;
constexpr int16_t kFirstDescriptionAttribute = 9550;
constexpr int kEnglish = 2;  // the description of a language outside the range

struct CoreState {
    char vddFilename[300];
    char marketArea[40];
    int16_t pcodeAttId;
    int16_t pdescAttId;
};
CoreState state{};

}  // namespace

namespace zrd114 {

int zrdcore_market_index(const char* code) {
    if (!code) return -1;
    for (int i = 0; i < kMarketAreaCount; ++i) {
        int k = 0;
        while (k < 3 && code[k] && gwupcase(code[k]) == kMarketAreas[i][k]) ++k;
        if (k == 3 && code[3] == '\0') return i;
    }
    return -1;
}

}  // namespace zrd114

ZRAPI void zrdcore_init(int16_t language, const char* marketArea, const char* vddFilename) {
    state = CoreState{};
    zrdcore_set_user_lng(language);
    zrdcore_set_market_area(marketArea);
    if (vddFilename) std::strncpy(state.vddFilename, vddFilename, sizeof state.vddFilename - 1);
}

ZRAPI void zrdcore_set_market_area(const char* code) {
    std::memset(state.marketArea, 0, sizeof state.marketArea);
    if (!code || !code[0]) {
        state.pcodeAttId = 0;
        return;
    }
    for (size_t i = 0; i + 1 < sizeof state.marketArea && code[i]; ++i) state.marketArea[i] = zrd114::gwupcase(code[i]);
    const int index = zrd114::zrdcore_market_index(state.marketArea);
    if (index >= 0) state.pcodeAttId = static_cast<int16_t>(kFirstCodeAttribute + index);
}

ZRAPI void zrdcore_set_user_lng(int16_t language) {
    int index = language - kFirstLanguage;
    if (index < 0 || index >= kLanguageCount) index = kEnglish;
    state.pdescAttId = static_cast<int16_t>(kFirstDescriptionAttribute + index);
}

ZRAPI const char* zrdcore_vddFilename(void) { return state.vddFilename; }
ZRAPI const char* zrdcore_marketArea(void) { return state.marketArea; }
ZRAPI int16_t zrdcore_pcodeAttId(void) { return state.pcodeAttId; }
ZRAPI int16_t zrdcore_pdescAttId(void) { return state.pdescAttId; }
