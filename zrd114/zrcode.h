// Product codes built from a code template and a duct size, and the library's market area, user
// language and dictionary file name, from which the product database access takes the ids of the
// attributes it reads (a product code per market area, a description per language).
#pragma once

#include "ovuductsize.h"

// Fills the 30 characters of code (blank-padded, not terminated) from the template: ordinary
// characters are copied, a field {L[n][:...[w]unit]} is replaced by a dimension. L is B (width)
// or H (height) of a rectangular size, D (diameter) of a round size, either case; n 1 (default)
// takes size1, 2 to 9 size2; w the minimum number of digits (0 to 9, leading zeros); unit "mm",
// "cm" or "dm" divides the dimension in mm by 1, 10 or 100. A missing size counts as one that
// does not fit the letter. Results: 0; -1 a brace at the template's end or a letter that does not
// fit the size's shape; -2 a bad character after the letter or an unknown letter; -3 a field
// without its closing brace; -4 the template ends after the width digit; -5 an unknown unit. On
// an error code holds what was built before the failing field.
ZRAPI int16_t zrd_build_code_ds(char* code, const char* templ, const ovuductsizetype* size1,
                                const ovuductsizetype* size2);
// The product code of the product record for the duct sizes (size2 may be null: a zero round
// size) from its template (attribute 1511); without a template, or when it cannot be built, the
// record's object ID. code receives at most 30 characters, terminated (31 bytes). Returns 0.
ZRAPI int16_t zrd_build_productId_ds(vdfilehandle fh, char* code, const BYTE* record, const ovuductsizetype* size1,
                                     const ovuductsizetype* size2);

// Clears the state, then sets the user language, the market area and the dictionary file name
// (each may be null: left empty).
ZRAPI void zrdcore_init(int16_t language, const char* marketArea, const char* vddFilename);
// Stores the market-area code in upper case (at most 39 characters). A known code (FIN SWE GBR DEU
// NOR FRA ESP ITA POL DNK CZE PRT HUN NLD ISL EST LTU LVA RUS, any case) selects product-code
// attribute 9500 + its index; an unknown one keeps the previous attribute; null or empty clears
// both.
ZRAPI void zrdcore_set_market_area(const char* code);
// Selects description attribute 8040 + language for languages 1510 to 1528, else 9552.
ZRAPI void zrdcore_set_user_lng(int16_t language);
// The stored dictionary file name and market-area code (empty while unset).
ZRAPI const char* zrdcore_vddFilename(void);
ZRAPI const char* zrdcore_marketArea(void);
// The product-code and description attribute ids; 0 while unset.
ZRAPI int16_t zrdcore_pcodeAttId(void);
ZRAPI int16_t zrdcore_pdescAttId(void);
