/*
 * Converts between setting texts, entry numbers and stored value ids by arithmetic over three
 * constant arrays. A text goes in through iIdOf, which searches its table and adds the position
 * found to the table's first id. An id comes back through iEntryOf, which undoes that sum and
 * checks the range before clTextOf or pcValueName index anything. Position is the only link
 * between a stored id and its text, so inserting, removing or reordering entries changes what
 * saved settings mean. The one piece of state built at run time is the list of shell names that
 * pcValueName fills on first use.
 */
#include "model/SettingTexts.h"

#include <cctype>
#include <vector>

namespace {

// Sorted by code, though nothing relies on that, since iIdOf searches from the front. The first
// entry doubles as the fallback, so an unknown text or id ends up as aa. Hebrew, Indonesian and
// Yiddish stand here as iw, in and ji; the codes he, id and yi match nothing and give aa too. As
// an example of the numbering, en is entry 25 and has the id 2030025.
const char* const kapcLanguages[] = {
    "aa", "ab", "af", "am", "ar", "as", "ay", "az", "ba", "be", "bg", "bh", "bi", "bn", "bo", "br", "ca",
    "co", "cs", "cy", "da", "de", "dz", "el", "en", "eo", "es", "et", "eu", "fa", "fi", "fj", "fo", "fr",
    "fy", "ga", "gd", "gl", "gn", "gu", "ha", "hi", "hr", "hu", "hy", "ia", "ie", "ik", "in", "is", "it",
    "iw", "ja", "ji", "jw", "ka", "kk", "kl", "km", "kn", "ko", "ks", "ku", "ky", "la", "ln", "lo", "lt",
    "lv", "mg", "mi", "mk", "ml", "mn", "mo", "mr", "ms", "mt", "my", "na", "ne", "nl", "no", "oc", "om",
    "or", "pa", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru", "rw", "sa", "sd", "sg", "sh", "si", "sk",
    "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su", "sv", "sw", "ta", "te", "tg", "th", "ti", "tk",
    "tl", "tn", "to", "tr", "ts", "tt", "tw", "uk", "ur", "uz", "vi", "vo", "wo", "xh", "yo", "zh", "zu",
};

// The empty text (no country), then the countries in the order of their
// English names.
const char* const kapcCountries[] = {
    "", "AF", "AL", "DZ", "AS", "AD", "AO", "AI", "AQ", "AG", "AR", "AM", "AW", "AU", "AT", "AZ",
    "BS", "BH", "BD", "BB", "BY", "BE", "BZ", "BJ", "BM", "BT", "BO", "BA", "BW", "BV", "BR", "IO",
    "BN", "BG", "BF", "BI", "KH", "CM", "CA", "CV", "KY", "CF", "TD", "CL", "CN", "CX", "CC", "CO",
    "KM", "CG", "CD", "CK", "CR", "CI", "HR", "CU", "CY", "CZ", "DK", "DJ", "DM", "DO", "TL", "EC",
    "EG", "SV", "GQ", "ER", "EE", "ET", "FK", "FO", "FJ", "FI", "FR", "FX", "GF", "PF", "TF", "GA",
    "GM", "GE", "DE", "GH", "GI", "GR", "GL", "GD", "GP", "GU", "GT", "GN", "GW", "GY", "HT", "HM",
    "VA", "HN", "HK", "HU", "IS", "IN", "ID", "IR", "IQ", "IE", "IL", "IT", "JM", "JP", "JO", "KZ",
    "KE", "KI", "KP", "KR", "KW", "KG", "LA", "LV", "LB", "LS", "LR", "LY", "LI", "LT", "LU", "MO",
    "MK", "MG", "MW", "MY", "MV", "ML", "MT", "MH", "MQ", "MR", "MU", "YT", "MX", "FM", "MD", "MC",
    "MN", "MS", "MA", "MZ", "MM", "NA", "NR", "NP", "NL", "AN", "NC", "NZ", "NI", "NE", "NG", "NU",
    "NF", "MP", "NO", "OM", "PK", "PW", "PS", "PA", "PG", "PY", "PE", "PH", "PN", "PL", "PT", "PR",
    "QA", "RE", "RO", "RU", "RW", "SH", "KN", "LC", "PM", "VC", "WS", "SM", "ST", "SA", "SN", "SC",
    "SL", "SG", "SK", "SI", "SB", "SO", "ZA", "GS", "ES", "LK", "SD", "SR", "SJ", "SZ", "SE", "CH",
    "SY", "TW", "TJ", "TZ", "TH", "TG", "TK", "TO", "TT", "TN", "TR", "TM", "TC", "TV", "UG", "UA",
    "AE", "GB", "US", "UM", "UY", "UZ", "VU", "VE", "VN", "VG", "VI", "WF", "EH", "YE", "YU", "ZM",
    "ZW",
};

// Unknown names and ids turn into the first entry, Africa/Abidjan, not into UTC. UTC stands last,
// as entry 397 with the id 2050397. A name inserted just before it would take over that id, and a
// console that had stored UTC would then read the new name; only appending leaves the existing ids
// alone.
const char* const kapcTimezones[] = {
    "Africa/Abidjan", "Africa/Accra", "Africa/Addis_Ababa", "Africa/Algiers",
    "Africa/Asmara", "Africa/Bamako", "Africa/Bangui", "Africa/Banjul",
    "Africa/Bissau", "Africa/Blantyre", "Africa/Brazzaville", "Africa/Bujumbura",
    "Africa/Cairo", "Africa/Casablanca", "Africa/Ceuta", "Africa/Conakry",
    "Africa/Dakar", "Africa/Dar_es_Salaam", "Africa/Djibouti", "Africa/Douala",
    "Africa/El_Aaiun", "Africa/Freetown", "Africa/Gaborone", "Africa/Harare",
    "Africa/Johannesburg", "Africa/Kampala", "Africa/Khartoum", "Africa/Kigali",
    "Africa/Kinshasa", "Africa/Lagos", "Africa/Libreville", "Africa/Lome",
    "Africa/Luanda", "Africa/Lubumbashi", "Africa/Lusaka", "Africa/Malabo",
    "Africa/Maputo", "Africa/Maseru", "Africa/Mbabane", "Africa/Mogadishu",
    "Africa/Monrovia", "Africa/Nairobi", "Africa/Ndjamena", "Africa/Niamey",
    "Africa/Nouakchott", "Africa/Ouagadougou", "Africa/Porto-Novo", "Africa/Sao_Tome",
    "Africa/Tripoli", "Africa/Tunis", "Africa/Windhoek", "America/Adak",
    "America/Anchorage", "America/Anguilla", "America/Antigua", "America/Araguaina",
    "America/Argentina/Buenos_Aires", "America/Argentina/Catamarca", "America/Argentina/Cordoba", "America/Argentina/Jujuy",
    "America/Argentina/La_Rioja", "America/Argentina/Mendoza", "America/Argentina/Rio_Gallegos", "America/Argentina/San_Juan",
    "America/Argentina/Tucuman", "America/Argentina/Ushuaia", "America/Aruba", "America/Asuncion",
    "America/Atikokan", "America/Bahia", "America/Barbados", "America/Belem",
    "America/Belize", "America/Blanc-Sablon", "America/Boa_Vista", "America/Bogota",
    "America/Boise", "America/Cambridge_Bay", "America/Campo_Grande", "America/Cancun",
    "America/Caracas", "America/Cayenne", "America/Cayman", "America/Chicago",
    "America/Chihuahua", "America/Costa_Rica", "America/Cuiaba", "America/Curacao",
    "America/Danmarkshavn", "America/Dawson", "America/Dawson_Creek", "America/Denver",
    "America/Detroit", "America/Dominica", "America/Edmonton", "America/Eirunepe",
    "America/El_Salvador", "America/Fortaleza", "America/Glace_Bay", "America/Godthab",
    "America/Goose_Bay", "America/Grand_Turk", "America/Grenada", "America/Guadeloupe",
    "America/Guatemala", "America/Guayaquil", "America/Guyana", "America/Halifax",
    "America/Havana", "America/Hermosillo", "America/Indiana/Indianapolis", "America/Indiana/Knox",
    "America/Indiana/Marengo", "America/Indiana/Petersburg", "America/Indiana/Vevay", "America/Indiana/Vincennes",
    "America/Indiana/Winamac", "America/Inuvik", "America/Iqaluit", "America/Jamaica",
    "America/Juneau", "America/Kentucky/Louisville", "America/Kentucky/Monticello", "America/La_Paz",
    "America/Lima", "America/Los_Angeles", "America/Maceio", "America/Managua",
    "America/Manaus", "America/Martinique", "America/Mazatlan", "America/Menominee",
    "America/Merida", "America/Mexico_City", "America/Miquelon", "America/Moncton",
    "America/Monterrey", "America/Montevideo", "America/Montreal", "America/Montserrat",
    "America/Nassau", "America/New_York", "America/Nipigon", "America/Nome",
    "America/Noronha", "America/North_Dakota/Center", "America/North_Dakota/New_Salem", "America/Panama",
    "America/Pangnirtung", "America/Paramaribo", "America/Phoenix", "America/Port-au-Prince",
    "America/Port_of_Spain", "America/Porto_Velho", "America/Puerto_Rico", "America/Rainy_River",
    "America/Rankin_Inlet", "America/Recife", "America/Regina", "America/Resolute",
    "America/Rio_Branco", "America/Santiago", "America/Santo_Domingo", "America/Sao_Paulo",
    "America/Scoresbysund", "America/Shiprock", "America/St_Johns", "America/St_Kitts",
    "America/St_Lucia", "America/St_Thomas", "America/St_Vincent", "America/Swift_Current",
    "America/Tegucigalpa", "America/Thule", "America/Thunder_Bay", "America/Tijuana",
    "America/Toronto", "America/Tortola", "America/Vancouver", "America/Whitehorse",
    "America/Winnipeg", "America/Yakutat", "America/Yellowknife", "Antarctica/Casey",
    "Antarctica/Davis", "Antarctica/DumontDUrville", "Antarctica/Mawson", "Antarctica/McMurdo",
    "Antarctica/Palmer", "Antarctica/Rothera", "Antarctica/South_Pole", "Antarctica/Syowa",
    "Antarctica/Vostok", "Arctic/Longyearbyen", "Asia/Aden", "Asia/Almaty",
    "Asia/Amman", "Asia/Anadyr", "Asia/Aqtau", "Asia/Aqtobe",
    "Asia/Ashgabat", "Asia/Baghdad", "Asia/Bahrain", "Asia/Baku",
    "Asia/Bangkok", "Asia/Beirut", "Asia/Bishkek", "Asia/Brunei",
    "Asia/Calcutta", "Asia/Choibalsan", "Asia/Chongqing", "Asia/Colombo",
    "Asia/Damascus", "Asia/Dhaka", "Asia/Dili", "Asia/Dubai",
    "Asia/Dushanbe", "Asia/Gaza", "Asia/Harbin", "Asia/Hong_Kong",
    "Asia/Hovd", "Asia/Irkutsk", "Asia/Jakarta", "Asia/Jayapura",
    "Asia/Jerusalem", "Asia/Kabul", "Asia/Kamchatka", "Asia/Karachi",
    "Asia/Kashgar", "Asia/Katmandu", "Asia/Krasnoyarsk", "Asia/Kuala_Lumpur",
    "Asia/Kuching", "Asia/Kuwait", "Asia/Macau", "Asia/Magadan",
    "Asia/Makassar", "Asia/Manila", "Asia/Muscat", "Asia/Nicosia",
    "Asia/Novosibirsk", "Asia/Omsk", "Asia/Oral", "Asia/Phnom_Penh",
    "Asia/Pontianak", "Asia/Pyongyang", "Asia/Qatar", "Asia/Qyzylorda",
    "Asia/Rangoon", "Asia/Riyadh", "Asia/Saigon", "Asia/Sakhalin",
    "Asia/Samarkand", "Asia/Seoul", "Asia/Shanghai", "Asia/Singapore",
    "Asia/Taipei", "Asia/Tashkent", "Asia/Tbilisi", "Asia/Tehran",
    "Asia/Thimphu", "Asia/Tokyo", "Asia/Ulaanbaatar", "Asia/Urumqi",
    "Asia/Vientiane", "Asia/Vladivostok", "Asia/Yakutsk", "Asia/Yekaterinburg",
    "Asia/Yerevan", "Atlantic/Azores", "Atlantic/Bermuda", "Atlantic/Canary",
    "Atlantic/Cape_Verde", "Atlantic/Faroe", "Atlantic/Jan_Mayen", "Atlantic/Madeira",
    "Atlantic/Reykjavik", "Atlantic/South_Georgia", "Atlantic/St_Helena", "Atlantic/Stanley",
    "Australia/Adelaide", "Australia/Brisbane", "Australia/Broken_Hill", "Australia/Currie",
    "Australia/Darwin", "Australia/Eucla", "Australia/Hobart", "Australia/Lindeman",
    "Australia/Lord_Howe", "Australia/Melbourne", "Australia/Perth", "Australia/Sydney",
    "Europe/Amsterdam", "Europe/Andorra", "Europe/Athens", "Europe/Belgrade",
    "Europe/Berlin", "Europe/Bratislava", "Europe/Brussels", "Europe/Bucharest",
    "Europe/Budapest", "Europe/Chisinau", "Europe/Copenhagen", "Europe/Dublin",
    "Europe/Gibraltar", "Europe/Guernsey", "Europe/Helsinki", "Europe/Isle_of_Man",
    "Europe/Istanbul", "Europe/Jersey", "Europe/Kaliningrad", "Europe/Kiev",
    "Europe/Lisbon", "Europe/Ljubljana", "Europe/London", "Europe/Luxembourg",
    "Europe/Madrid", "Europe/Malta", "Europe/Mariehamn", "Europe/Minsk",
    "Europe/Monaco", "Europe/Moscow", "Europe/Oslo", "Europe/Paris",
    "Europe/Podgorica", "Europe/Prague", "Europe/Riga", "Europe/Rome",
    "Europe/Samara", "Europe/San_Marino", "Europe/Sarajevo", "Europe/Simferopol",
    "Europe/Skopje", "Europe/Sofia", "Europe/Stockholm", "Europe/Tallinn",
    "Europe/Tirane", "Europe/Uzhgorod", "Europe/Vaduz", "Europe/Vatican",
    "Europe/Vienna", "Europe/Vilnius", "Europe/Volgograd", "Europe/Warsaw",
    "Europe/Zagreb", "Europe/Zaporozhye", "Europe/Zurich", "Indian/Antananarivo",
    "Indian/Chagos", "Indian/Christmas", "Indian/Cocos", "Indian/Comoro",
    "Indian/Kerguelen", "Indian/Mahe", "Indian/Maldives", "Indian/Mauritius",
    "Indian/Mayotte", "Indian/Reunion", "Pacific/Apia", "Pacific/Auckland",
    "Pacific/Chatham", "Pacific/Easter", "Pacific/Efate", "Pacific/Enderbury",
    "Pacific/Fakaofo", "Pacific/Fiji", "Pacific/Funafuti", "Pacific/Galapagos",
    "Pacific/Gambier", "Pacific/Guadalcanal", "Pacific/Guam", "Pacific/Honolulu",
    "Pacific/Johnston", "Pacific/Kiritimati", "Pacific/Kosrae", "Pacific/Kwajalein",
    "Pacific/Majuro", "Pacific/Marquesas", "Pacific/Midway", "Pacific/Nauru",
    "Pacific/Niue", "Pacific/Norfolk", "Pacific/Noumea", "Pacific/Pago_Pago",
    "Pacific/Palau", "Pacific/Pitcairn", "Pacific/Ponape", "Pacific/Port_Moresby",
    "Pacific/Rarotonga", "Pacific/Saipan", "Pacific/Tahiti", "Pacific/Tarawa",
    "Pacific/Tongatapu", "Pacific/Truk", "Pacific/Wake", "Pacific/Wallis",
    "UTC",
};

// The counts in the header bound every table access, because the arrays are reached through bare
// pointers that carry no size. With too few entries pcGetText would read past the end, with too
// many the last ones could not be reached. A forgotten comma, which joins two neighbouring texts
// into one, is caught here as well; two swapped entries are not.
static_assert(sizeof(kapcLanguages) / sizeof(kapcLanguages[0]) == CSettingTexts::I_LANGUAGE_COUNT, "languages");
static_assert(sizeof(kapcCountries) / sizeof(kapcCountries[0]) == CSettingTexts::I_COUNTRY_COUNT, "countries");
static_assert(sizeof(kapcTimezones) / sizeof(kapcTimezones[0]) == CSettingTexts::I_TIMEZONE_COUNT, "time zones");

// The array decays to a pointer, so whoever indexes the result must first check the entry against
// iGetCount, as pcGetText does.
const char* const* papcTable(CSettingTexts::ETable eTable)
{
    switch (eTable) {
    case CSettingTexts::TEXTS_LANGUAGE:
        return kapcLanguages;
    case CSettingTexts::TEXTS_COUNTRY:
        return kapcCountries;
    case CSettingTexts::TEXTS_TIMEZONE:
        return kapcTimezones;
    // Listed by name instead of a default, so that a compiler which checks enum switches can
    // report a table added to ETable but not here.
    case CSettingTexts::TEXTS_NONE:
        break;
    }
    return nullptr;
}

// Start of a table's id range: 2030001 for languages, 2040001 for countries, 2050001 for time
// zones. The ranges lie 10000 apart, so they stay disjoint as long as no table grows beyond 10000
// entries; the largest now has 397.
int32_t iFirstId(CSettingTexts::ETable eTable)
{
    // TEXTS_NONE has the setting index -1 and would give 990001. That number never gets out:
    // iEntryOf finds a count of zero and rejects every id, and iIdOf answers 0 for an empty table.
    return 1000000 + 10000 * CSettingTexts::iGetSetting(eTable) + 1;
}

// "ID_NLS_LANG_" + code, "ID_NLS_COUNTRY_" + code (NONE for the empty one),
// "ID_TZ_" + name with '/' and '-' as '_'; all upper case.
CTString clMakeValueName(CSettingTexts::ETable eTable, const char* pcText)
{
    // Needs a text that is not null, which clBuildValueNames ensures by asking only for entries 1
    // to the table's count.
    CTString cl;
    switch (eTable) {
    case CSettingTexts::TEXTS_LANGUAGE:
        cl = "ID_NLS_LANG_";
        break;
    case CSettingTexts::TEXTS_COUNTRY:
        cl = "ID_NLS_COUNTRY_";
        // Without the substitute the name would end at the underscore. NONE cannot clash with a
        // country, as the other entries are two-letter codes.
        if (*pcText == '\0')
            pcText = "NONE";
        break;
    // Stands for the time zones. TEXTS_NONE would land here too, but it has no entries, so the
    // loop in clBuildValueNames never calls with it.
    default:
        cl = "ID_TZ_";
        break;
    }
    // Builds the name character by character: Africa/Porto-Novo becomes ID_TZ_AFRICA_PORTO_NOVO.
    // Underscores already in a name, as in Africa/Addis_Ababa, pass through unchanged.
    for (const char* pc = pcText; *pc != '\0'; ++pc) {
        char c = *pc;
        if (c == '/' || c == '-')
            c = '_';
        // The inner cast is needed because toupper is undefined for negative values other than
        // EOF, and a plain char may be signed.
        cl += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return cl;
}

// Keeps the table's order, so entry n lands in slot n - 1, which is where pcValueName looks for
// it. A table without entries gives an empty vector.
std::vector<CTString> clBuildValueNames(CSettingTexts::ETable eTable)
{
    std::vector<CTString> vclNames;
    for (int i = 1; i <= CSettingTexts::iGetCount(eTable); ++i)
        vclNames.push_back(clMakeValueName(eTable, CSettingTexts::pcGetText(eTable, i)));
    return vclNames;
}

} // namespace

const char* CSettingTexts::pcGetText(ETable eTable, int iEntry)
{
    // This check also covers TEXTS_NONE: its count is 0, so no entry passes and the null table
    // pointer below is never indexed.
    if (iEntry < 1 || iEntry > iGetCount(eTable))
        return nullptr;
    return papcTable(eTable)[iEntry - 1];
}

// The inverse of the sum in iIdOf, and the gate for ids from outside. For languages 2030025 gives
// 2030025 - 2030001 + 1 = 25. The id of another table falls out of range and gives 0: as a
// language, 2040001 would be entry 10001.
int CSettingTexts::iEntryOf(ETable eTable, int32_t iId)
{
    // Computed in 64 bits because an id near the lowest 32-bit value would overflow when the first
    // id is subtracted.
    const int64_t iEntry = static_cast<int64_t>(iId) - iFirstId(eTable) + 1;
    return (iEntry >= 1 && iEntry <= iGetCount(eTable)) ? static_cast<int>(iEntry) : 0;
}

CTString CSettingTexts::clTextOf(ETable eTable, int32_t iId)
{
    // Has to come first: this table has no first entry to fall back on, so pcGetText would return
    // null and a string would be built from it.
    if (eTable == TEXTS_NONE)
        return CTString();
    const int iEntry = iEntryOf(eTable, iId);
    // Entry 1 exists in each of the three real tables, so the pointer is never null here.
    return pcGetText(eTable, iEntry != 0 ? iEntry : 1);
}

// A linear search, at most 397 comparisons. The caller cannot tell an unknown text from the first
// entry, since both give the same id; comparing clTextOf of the result with the text shows the
// difference.
int32_t CSettingTexts::iIdOf(ETable eTable, const CTString& clText)
{
    const int iCount = iGetCount(eTable);
    for (int i = 1; i <= iCount; ++i) {
        // The first id already belongs to entry 1, hence the - 1: UTC gives 2050001 + 397 - 1 =
        // 2050397.
        if (clText == pcGetText(eTable, i))
            return iFirstId(eTable) + i - 1;
    }
    // Zero is returned for TEXTS_NONE alone; it lies outside every table's id range, so it cannot
    // be taken for an entry.
    return iCount > 0 ? iFirstId(eTable) : 0;
}

// Unlike clTextOf, this does not fall back to the first entry, so callers must be ready for null.
const char* CSettingTexts::pcValueName(ETable eTable, int32_t iId)
{
    const int iEntry = iEntryOf(eTable, iId);
    // Must precede the indexing below. It stops unknown ids and also TEXTS_NONE, for which both
    // subscripts would be -1.
    if (iEntry == 0)
        return nullptr;
    // Built on first use and kept for the program's life.
    static const std::vector<CTString> kaclNames[3] = {
        clBuildValueNames(TEXTS_LANGUAGE),
        clBuildValueNames(TEXTS_COUNTRY),
        clBuildValueNames(TEXTS_TIMEZONE),
    };
    // The row is the table's distance from TEXTS_LANGUAGE, so the initialisers above must stand in
    // the order of ETable. Language id 2030025 reads row 0, slot 24. The vectors are constant and
    // never resized, which keeps the returned pointers valid between calls.
    return kaclNames[eTable - TEXTS_LANGUAGE][iEntry - 1].c_str();
}
