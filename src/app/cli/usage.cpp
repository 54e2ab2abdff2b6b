#include "app/cli/usage.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "build_config.h"

namespace zarvex::cli {

namespace {

constexpr std::string_view kSynopsis =
    "zarvex-cli [--home DIR] [--lang eng|rus] [--today YYYYMMDD] [--host HOST[:PORT]] "
    "[--ca-file PATH] [--verbose] COMMAND ...";

constexpr std::string_view kDescription =
    "zarvex-cli runs the day work of the Zarvex desktop program and its calculations without "
    "the window: for scripted and scheduled runs and for exporting numbers to other tools. It "
    "works on the same program folder as the desktop program (INPUT/, OUTPUT/ and DB/ with "
    "the same database files), so the two can be used side by side.";

struct OptionHelp {
    std::string_view name;
    std::string_view text;
};

constexpr OptionHelp kGlobalOptions[] = {
    {"--home DIR",
     "the program folder; default: $ZARVEX_HOME when set, else the folder of the executable "
     "when INPUT/, OUTPUT/ and DB/ are there, else $XDG_DATA_HOME/zarvex "
     "(~/.local/share/zarvex)"},
    {"--lang eng|rus", "the language of the status texts (default eng)"},
    {"--today YYYYMMDD", "the date that counts as today (default: the computer's date)"},
    {"--host HOST[:PORT]",
     "the report server of the download commands (default: $ZARVEX_REPORT_HOST, else the "
     "data source chosen in the window, kept in $XDG_CONFIG_HOME/zarvex/data-source.conf; a "
     "fresh install has none): HOST[:PORT] over plain HTTP, or https://HOST[:PORT] with the "
     "server's certificate checked; a user name and password (https://USER:PASSWORD@HOST) "
     "only with https://"},
    {"--ca-file PATH",
     "the CA certificates (PEM) an https:// report server is checked against instead of the "
     "system's store (default: $ZARVEX_CA_FILE, else the ca_file of the saved data source)"},
    {"--verbose",
     "the calculations (indicators, histogram, tables, history) also print their progress "
     "texts on stderr; without it their stderr holds only what went wrong"},
    {"-h, --help", "print this help and exit"},
    {"--version", "print the version and exit"},
};

constexpr std::string_view kExitStatus =
    "0 done (or \"valid\"); 1 the operation ran and reported failure; 2 bad usage (unknown "
    "command or option, missing or malformed value): one line on stderr names the problem and "
    "nothing is written. Status texts go to stderr, one a line; results go to stdout.";

constexpr std::string_view kEnvironment[][2] = {
    {"ZARVEX_HOME", "the program folder when --home is not given"},
    {"ZARVEX_REPORT_HOST", "the report server when --host is not given"},
    {"ZARVEX_CA_FILE", "the CA certificates for https:// when --ca-file is not given"},
    {"XDG_CONFIG_HOME", "where the data source is kept (as zarvex/data-source.conf)"},
    {"XDG_DATA_HOME", "where the program folder of an installed program lies (as zarvex/)"},
};

// Breaks text into lines of at most width characters after indent spaces.
void WriteWrapped(std::ostream& out, std::string_view text, std::size_t indent,
                  std::size_t width = 79) {
    std::istringstream words{std::string(text)};
    std::string word;
    std::size_t column = 0;
    while (words >> word) {
        if (column > 0 && column + 1 + word.size() > width) {
            out << '\n';
            column = 0;
        }
        if (column == 0) {
            out << std::string(indent, ' ') << word;
            column = indent + word.size();
        } else {
            out << ' ' << word;
            column += 1 + word.size();
        }
    }
    if (column > 0) {
        out << '\n';
    }
}

// Paragraphs of a details text, split at blank lines.
std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\n\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        paragraphs.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return paragraphs;
}

// roff treats a leading '.' or '\'' as a request and '\' as an escape.
std::string Roff(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\') {
            escaped += "\\e";
        } else if (c == '-') {
            escaped += "\\-";
        } else {
            escaped.push_back(c);
        }
    }
    if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\'')) {
        escaped.insert(0, "\\&");
    }
    return escaped;
}

}  // namespace

const std::vector<CommandHelp>& CommandHelps() {
    static const std::vector<CommandHelp> helps{
        {"process-day", "--date YYYYMMDD",
         "extract the day's report into the six quote databases, then unload it",
         "The current-day run over EUR, GBP, AUD, CAD, JPY and CHF in this order: the day's "
         "report INPUT/CUR_yyyymmdd.TXT is extracted into each quote database, then the day is "
         "unloaded to OUTPUT/ through the instrument's templates."},
        {"process-previous-days", "--date YYYYMMDD",
         "the same for the 30 days before the date, oldest first",
         "The previous-days run: the 30 days before the date, oldest first, for each "
         "instrument in the order of process-day."},
        {"unload", "--symbol SYM --date YYYYMMDD", "one unload; prints 1 or 0",
         "Unloads one instrument's day through its templates and prints the result."},
        {"indicators",
         "--symbol SYM [--date DD.MM.YYYY] [--contract CODE] [--price-type 0|1|2] [--fp 0|1] "
         "[--level-cond TEXT] [--fractal-main TEXT] [--fractal-near TEXT]",
         "the left panel as JSON",
         "The left panel of SYM for one day and contract, as one JSON object whose strings are "
         "the texts the panel shows. Settings not given come from the instrument's settings. "
         "Without --date: the latest day with data, searching back from today. Without "
         "--contract: the contract the panel itself selects. atm_vol and expected_move are "
         "those of vol; prob_above_upper_limit, prob_above_upper_border, "
         "prob_below_bottom_border, prob_below_bottom_limit, prob_above_call_level and "
         "prob_below_put_level are the chances, by the smooth smile (P(X) = N(d2) - F n(d1) "
         "sqrt(T) slope(X), the natural cubic spline through the smile, clipped to [0, 1]), of "
         "the future finishing beyond the price the panel shows (under Forex turned back into "
         "the futures quotation); each is followed by prob_touch_..., the chance of touching "
         "that price before the expiration (min(1, 2 P) above F, min(1, 2 (1 - P)) below, 1 at "
         "F); null where there is none."},
        {"histogram",
         "--symbol SYM [--date DD.MM.YYYY] --contract CODE [--n 1..4] [--price-type 0|1|2] "
         "[--scale 0|1|2] [--param 0..4] [--bar-cond TEXT] [--fp 0|1] [--png FILE] [--size WxH]",
         "one histogram as JSON (and picture)",
         "Histogram N (default 1) with the instrument's settings for N unless overridden, as "
         "JSON. With --png FILE the chart is also drawn to FILE as the desktop program draws it "
         "(default size 300x600). Without --date: the latest stored day, up to today."},
        {"tables", "--symbol SYM [--date DD.MM.YYYY] --contract CODE [--fp 0|1]",
         "the PUT and CALL option tables as JSON",
         "Each inner list is the eight visible columns of one table row, as shown, ending with "
         "the TOTAL row. Without --date: the latest stored day, up to today."},
        {"history",
         "--symbol SYM --contract CODE [--from DD.MM.YYYY] [--to DD.MM.YYYY] [--price-type 0|1|2] "
         "[--fp 0|1] [--csv]",
         "the left panel's values of a contract on every stored day, as JSON or CSV",
         "One row per stored day on which the contract has CALL or PUT rows, oldest first: what "
         "indicators prints for that day with the same settings (without the lists of levels "
         "and fractals) and the day's sums of open interest and volume of its CALL and PUT "
         "rows, then the day's implied volatility figures atm_vol, rr25, bf25 and "
         "expected_move (see vol; empty or null where there are none). --from and --to bound "
         "the days; --csv writes the same columns with a header line instead of JSON."},
        {"vol",
         "--symbol SYM [--date DD.MM.YYYY] (--contract CODE [--density] | --term) "
         "[--price-type 0|1|2] [--fp 0|1] [--csv] | --symbol SYM --history [--from DD.MM.YYYY] "
         "[--to DD.MM.YYYY] [--csv] | --symbol SYM --cone [--date DD.MM.YYYY]",
         "what the settlement premiums imply: forward, implied volatility, smile, greeks; "
         "volatility across the stored days",
         "From the day's CALL and PUT premiums of the contract. Time to expiry T = calendar "
         "days to the expiration / 365; none on or after it. Forward F and discount D from "
         "put-call parity C - P = D (F - K): a least-squares line through the (up to) ten "
         "strikes with both premiums above zero and the smallest |C - P|; with fewer than "
         "three such strikes, or a D outside (0.8, 1.0001], D = 1 and F = K + C - P at the "
         "strike of the smallest |C - P|. The implied volatility of a row is the Black-76 "
         "volatility that gives its premium; there is none (and the reason says why) when "
         "the premium is 0 (no_premium), not above the discounted exercise value "
         "(not_above_intrinsic), or needs a volatility above 500% (no_fit). The smile takes at "
         "each strike the out-of-the-money side (the CALL at K >= F, else the PUT), the "
         "other side where that has none. ATM volatility: the smile at F, linear between "
         "strikes and flat beyond. RR25 and BF25: the smile at the strikes where a CALL's "
         "forward delta N(d1) is 0.25 and a PUT's is -0.25 (linear between the two strikes "
         "around it); RR25 = CALL wing - PUT wing, BF25 = their average - ATM. Expected move "
         "to expiry: F x ATM x sqrt(T); bands: F exp(+-1 and +-2 x ATM x sqrt(T)), shown also "
         "in the panel's price type. Greeks of each row with its own volatility: delta and "
         "gamma to the future, vega per volatility point, theta per calendar day. The yen's "
         "premiums are taken per 100 yen, as its strikes are stored. JSON by default; --csv "
         "writes one line per strike. --term lists every contract of the day, nearest "
         "expiry first: the term structure. Without --date: the latest stored day, searching "
         "back from today.\n\n"
         "--history gives every stored day (--from and --to choose the ones shown) with the "
         "volatility set against its own past. cm7, cm14, cm30, cm60 and cm90 are the ATM "
         "volatility at a fixed 7 to 90 calendar days, read between the two contracts around "
         "that maturity (total variance linear in time), so they do not jump when the front "
         "contract expires; rr25_30 and bf25_30 are the risk reversal and butterfly at 30 days. "
         "Contracts with under 5 days left take no part. iv_rank says where today's cm30 stands "
         "between the lowest (0) and the highest (100) of the last 252 stored days that have "
         "one; iv_percentile says on how many of those days, in percent, it was lower than "
         "today: a rank of 90 after one spike can go with a percentile of 60, so read both. "
         "Neither is given before 20 such days. futures is the parity forward of the nearest "
         "contract with 5 days or more that was there the day before too, return its log "
         "change since then; rv20 and rv60 are the futures' realized volatility over the last "
         "20 and 60 returns, per year (sqrt(252/m x sum of squared returns)). vrp20 = cm30 - "
         "rv20 is the premium the options charge over what the futures did: positive and wide, "
         "options are dear against the moves; negative, the market moves more than it prices. "
         "All volatilities are decimals (0.012 is 1.2 volatility points); null where not "
         "defined. --cone gives, for each of the five maturities, the lowest, the 10th, 25th, "
         "50th, 75th and 90th percentiles and the highest value over the stored days up to the "
         "day, with the day's own: a today near the top of its cone is expensive for that "
         "maturity, near the bottom cheap. The summaries behind both are kept in "
         "DB/SYM_volatility.lql, a cache rebuilt from the quote rows whenever it is missing or "
         "older than they are (--verbose shows the progress).\n\n"
         "--density: the distribution of the settlement the premiums imply, on 401 strikes "
         "evenly spaced from the lowest to the highest smile strike (step h): f(K) = (C(K - h) "
         "- 2 C(K) + C(K + h)) / (D h^2) at the 399 inner ones, C the Black-76 CALL price with "
         "the smooth smile (the natural cubic spline through the smile, flat beyond it). JSON "
         "{grid, density, negative (how many values are below 0, kept as they are), "
         "mass_inside (the sum of f h), quantiles {q05, q25, q50, q75, q95}: the strike where "
         "1 - P(K) reaches each, linear in the lowest grid interval that reaches it, null "
         "where the grid does not}; --csv writes strike,density for the inner points."},
        {"exposure",
         "--symbol SYM [--date DD.MM.YYYY] [--contract CODE | --all] "
         "[--sign dealer-long-calls|dealer-short-calls] [--csv]",
         "the dealers' gamma by strike and the price where it changes sign, as JSON or CSV",
         "Per strike of the day (default: the latest stored day up to today) the gamma "
         "exposure of its CALL and PUT rows and their total, gamma x OI x contract size x "
         "F^2 x 0.01 (money per 1% move of the future), gamma of Black-76 with the row's own "
         "implied volatility. The sign is an assumption about who holds what: "
         "dealer-long-calls (the default) counts CALLs + and PUTs -, dealer-short-calls the "
         "other way round. Rows without a volatility are left out and counted (left_out). "
         "zero_gamma: the futures price nearest F where the total, recomputed at 201 prices "
         "from 0.9 F to 1.1 F with every row's volatility held, changes sign (linear between "
         "the two prices), null without one. --contract CODE takes one contract, --all sums "
         "every contract of the day at each strike (the grid then follows the nearest "
         "expiry's F and every forward moves by the same factor); with neither, the nearest "
         "expiry. Contract sizes come from contract-sizes.conf in the user's configuration "
         "folder (\"SYM = N\" lines; defaults EUR 125000, GBP 62500, AUD 100000, CAD 100000, "
         "JPY 125000 in units of 100 yen, CHF 125000); a bad line is named on stderr and "
         "keeps the default. --csv writes strike,call,put,total."},
        {"board", "[--date DD.MM.YYYY] [--symbol SYM] [--top N] [--floor N]",
         "every symbol's contracts on a day against the previous day, with the largest "
         "changes, as JSON",
         "For the day (default: the latest stored day of any symbol, up to today) and each "
         "symbol's previous trading day with data: per contract with open interest, nearest "
         "expiration first (the first is the front contract), the left panel's figures as "
         "indicators prints them with the instrument's settings, their change since the "
         "previous day and the previous day's figures; atm_vol and expected_move as vol gives "
         "them for that day and contract (null where there are none). Then the N (default 10) "
         "largest build-ups and unwinds of open interest per strike, CALL and PUT apart, and "
         "the largest volume / "
         "open interest among strikes with more open interest than --floor (default 100). "
         "Last, per symbol, cm30, iv_rank, iv_percentile, rv20 and vrp20 of the day as vol "
         "--history gives them, each with its _change since the previous day (null where "
         "either day has none).\n\n"
         "Exit status 1 when no day is stored or a symbol's database cannot be read (the board "
         "is still printed)."},
        {"oi-map", "--symbol SYM [--date DD.MM.YYYY] [--change 0|1|5] [--csv]",
         "open interest of a symbol as a grid of strike x contract",
         "The open interest (CALL and PUT together) of each strike and contract on the day "
         "(--change 0, the default), or its change since the previous trading day with data "
         "(1) or since the fifth stored day before (5); with each strike's sum over the "
         "contracts. --csv writes a header line (strike, the contracts, sum) and one line per "
         "strike."},
        {"alerts", "[--date DD.MM.YYYY]",
         "check the alert rules on a day's board; exit 3 when some fired",
         "Reads the rules from alerts.txt in the user's configuration folder "
         "($XDG_CONFIG_HOME/zarvex, ~/.config/zarvex) and prints the rules that hold on the "
         "day's board as JSON. Broken rule lines are named on stderr with their line number and "
         "skipped. Exit status 0 when none fired, 3 when some did, 1 on failure, 2 on bad "
         "usage. A rule is SYMBOL CONTRACT FIGURE TEST VALUE (EUR front iv_rank above 90); "
         "FIGURE is one of a contract's figures the board compares, or one of the symbol's "
         "volatility across its stored days as vol --history gives them: cm30, iv_rank, "
         "iv_percentile, rv20 and vrp20, the same for each of its contracts. A figure that is "
         "not defined on the day (no rank before 20 stored days) fires nothing. A new "
         "alerts.txt starts with a header that lists every figure and test."},
        {"levels", "--symbol SYM [--date DD.MM.YYYY] [--text | --csv]",
         "a symbol's levels feed for trading terminals, as the day run writes it",
         "What the day run writes into the levels feed's folder as SYM_levels.json (the "
         "default), SYM_levels.txt (--text) and SYM_levels.csv (--csv), for the day (default: "
         "the latest stored day, up to today). JSON: {\"version\", \"symbol\", \"date\", "
         "\"front\", \"contracts\"}, a contract per contract with open interest, nearest "
         "expiration first, with the CSV's columns. The CSV's first line names its version, 2 "
         "since cm30 and iv_rank (the symbol's, on every line) were added after band_high. The "
         "text form holds one line PRICE<TAB>LABEL "
         "per level of the terminal's front contract: the nearest expiration with at least 5 "
         "calendar days left (of two, the larger open interest, then the smaller code); LABEL "
         "is the figure's English name and the contract code. Exit status 1 when the symbol has "
         "no stored day."},
        {"serve", "[--port N] [--bind 127.0.0.1|::1] [--show-token]",
         "answer the calculations' JSON over HTTP on this computer only, until stopped",
         "A read-only HTTP API on the loopback addresses 127.0.0.1 and ::1 (or the one --bind "
         "names; no other is accepted), port 8617 unless --port says otherwise, over the "
         "program folder. Each endpoint answers exactly what the command it names prints as "
         "JSON: /v1/indicators?symbol=&date=&contract=, /v1/board?date=&symbol=&top=&floor=, "
         "/v1/oi-map?symbol=&date=&change=, /v1/vol?symbol=&date=&contract= (and &term=1), "
         "/v1/history?symbol=&contract=&from=&to=, /v1/alerts?date=, /v1/levels?symbol=&date=, "
         "vol's other forms /v1/vol?symbol=&date=&contract=&density=1, "
         "/v1/vol?symbol=&history=1&from=&to= and /v1/vol?symbol=&cone=1&date=, "
         "/v1/exposure?symbol=&date=&contract=&all=1&sign= and "
         "/v1/scorecard?symbol=&from=&to=&contracts=; a flag is given as 1 (or left out with "
         "0). /v1/health gives the latest stored day of each symbol.\n\nEvery request but "
         "/v1/health needs the header \"Authorization: Bearer TOKEN\". The token is made on "
         "first use in $XDG_CONFIG_HOME/zarvex/api-token (mode 0600; a file others may read is "
         "refused); --show-token prints it and exits. Requests with an Origin header (from a "
         "web page) get 403, other methods than GET and HEAD 405, a request line and headers "
         "over 8 KiB 431, unknown paths 404, bad parameters 400, more than 20 requests a second "
         "from one address 429; errors are application/problem+json. Answers carry an ETag; "
         "If-None-Match gives 304. An answer waits for a day run working on the folder and "
         "gives the folder as it was after it. A request not in whole 10 seconds after its "
         "connection opened is dropped. SIGTERM or SIGINT stops the server."},
        {"scorecard",
         "[--symbol SYM] [--from DD.MM.YYYY] [--to DD.MM.YYYY] [--contracts front|all] [--csv]",
         "how the day's levels held in the days that followed, with their uncertainty",
         "For every stored day from --from to --to (default: all) the front contract (the "
         "nearest expiration at least 5 calendar days away; ties: the larger open interest, "
         "then the smaller code), or with --contracts all every contract with open interest "
         "that day. Its lines are taken in strike units and as of that evening: the CALL and "
         "PUT levels from the rows stored up to that day only, so that nothing looks ahead. The "
         "futures price is each day's put-call parity forward F (see vol). A case is scored 1 "
         "and 5 of the contract's next stored days ahead, and at expiry (the last stored day "
         "before the expiration, once a day on or after it is stored); every one of those days "
         "needs an F.\n\n"
         "The borders and the limits held when F stayed between the two lines on every day of "
         "the horizon; the CALL level held as a ceiling when F, below it on the day, stayed "
         "below it; the PUT level as a floor the same way from above. Each rate comes with its "
         "count and its 95% Wilson interval (low, high): a rate over a handful of cases, or "
         "with a wide interval, says little. distance_in_moves is how far the line stood from "
         "F, in the day's expected moves over the horizon (F x ATM x sqrt(days/365)): a line "
         "far away holds by distance alone.\n\n"
         "max_pain compares, at expiry, |F_last - max pain| with |F_last - F| (strike units), "
         "grouped by how many stored days were left (1-5, 6-10, 11-20, 21-60), with the share "
         "of cases where max pain was strictly closer. calibration sets the chance the smile "
         "gave of finishing beyond each border and level (as indicators' prob keys) against "
         "how often F_last did, in ten bins, with the Brier score. On generated data these "
         "numbers describe the generator, not a market.\n\n"
         "The forwards, ATM volatilities and smiles are read from DB/SYM_volatility.lql "
         "(see vol --history), brought in line first (--verbose shows the progress).\n\n"
         "JSON by default, one object for --symbol and an array of the six symbols without "
         "it; --csv writes the levels table."},
        {"parse", "--symbol SYM --date DD.MM.YYYY FILE",
         "the rows the report parser reads from a report",
         "Prints the rows the report parser yields from FILE for the symbol and date as JSON, "
         "with the parser's own texts."},
        {"check", "condition|file-template|data-template TEXT", "the settings dialog's checks",
         "Prints \"valid\" (exit 0), or the check's message (exit 1)."},
        {"price", "--strike X --symbol SYM --option CALL|PUT --premium P --fp F --type 0|1|2",
         "the shown price text of a strike", ""},
        {"trading-day", "--date YYYYMMDD", "prints 1 for a trading day, else 0", ""},
        {"holidays", "--year YYYY", "the ten exchange holidays of a year",
         "One DD.MM.YYYY a line in index order; 0 where the rule finds no day."},
        {"network-time", "", "the exchange time from the report server, or -1",
         "Prints YYYYMMDD hh:mm:ss, asking the exchange-time page and then the time hosts."},
        {"exchange-time", "", "the exchange time from the exchange-time page alone, or -1", ""},
        {"forward-points", "--time \"YYYYMMDD hh:mm:ss\"",
         "download the forward points of the range up to the time",
         "Exits 1 with the reason on stderr when the forward-point listing cannot be read or a "
         "listed file cannot be fetched or stored."},
        {"download-day", "--date YYYYMMDD [--pause-ms N]",
         "download the day's report; prints 1 or 0", ""},
        {"download-previous-days", "--now \"YYYYMMDD hh:mm:ss\" [--pause-ms N]",
         "the catch-up of the previous days; prints 1 or 0", ""},
        {"demo", "[--days N]",
         "fill a demo program folder with generated days and say how to open it",
         "Generates N trading days (default 30, at most 250) ending yesterday with "
         "zarvex-reportgen, serves them with zarvex-reportserver on a free loopback port, and "
         "runs the real catch-up download and the day runs into the demo folder: --home DIR, "
         "else $XDG_DATA_HOME/zarvex-demo (~/.local/share/zarvex-demo). The server is stopped "
         "afterwards. Refuses a folder that holds downloaded (real) data, so demo and real data "
         "never mix. Prints the folder on stdout."},
        {"help", "[COMMAND]", "print the help of a command, or of them all", ""},
    };
    return helps;
}

const CommandHelp* FindCommandHelp(const std::string& name) {
    const auto& helps = CommandHelps();
    const auto it = std::find_if(helps.begin(), helps.end(),
                                 [&](const CommandHelp& help) { return help.name == name; });
    return it == helps.end() ? nullptr : &*it;
}

std::string CommandNameList() {
    std::string names;
    for (const CommandHelp& help : CommandHelps()) {
        names += (names.empty() ? "" : ", ") + help.name;
    }
    return names;
}

void WriteOverview(std::ostream& out) {
    out << "Usage: " << kSynopsis << "\n\n";
    WriteWrapped(out, kDescription, 0);
    out << "\nOptions (before or after the command):\n";
    for (const OptionHelp& option : kGlobalOptions) {
        out << "  " << option.name << '\n';
        WriteWrapped(out, option.text, 6);
    }
    out << "\nCommands:\n";
    std::size_t width = 0;
    for (const CommandHelp& help : CommandHelps()) {
        width = std::max(width, help.name.size());
    }
    for (const CommandHelp& help : CommandHelps()) {
        out << "  " << help.name << std::string(width + 2 - help.name.size(), ' ') << help.summary
            << '\n';
    }
    out << "\nExit status:\n";
    WriteWrapped(out, kExitStatus, 2);
    out << "\n`zarvex-cli help COMMAND` describes one command; `man zarvex-cli` shows all.\n";
}

void WriteCommandHelp(std::ostream& out, const CommandHelp& help) {
    out << "Usage: zarvex-cli [OPTIONS] " << help.name;
    if (!help.synopsis.empty()) {
        out << ' ' << help.synopsis;
    }
    out << "\n\n";
    WriteWrapped(out, help.summary, 0);
    for (const std::string& paragraph : Paragraphs(help.details)) {
        out << '\n';
        WriteWrapped(out, paragraph, 0);
    }
}

void WriteVersion(std::ostream& out) {
    out << "zarvex-cli " << build::kVersion << '\n';
}

void WriteManualPage(std::ostream& out) {
    out << ".TH ZARVEX-CLI 1 \"\" \"Zarvex " << build::kVersion << "\" \"User Commands\"\n"
        << ".SH NAME\nzarvex\\-cli \\- the command\\-line companion of Zarvex\n"
        << ".SH SYNOPSIS\n.B " << Roff(kSynopsis) << "\n"
        << ".SH DESCRIPTION\n"
        << Roff(kDescription) << "\n"
        << ".SH OPTIONS\n";
    for (const OptionHelp& option : kGlobalOptions) {
        out << ".TP\n.B " << Roff(option.name) << '\n' << Roff(option.text) << '\n';
    }
    out << ".SH COMMANDS\n";
    for (const CommandHelp& help : CommandHelps()) {
        out << ".TP\n.B " << Roff(help.name);
        if (!help.synopsis.empty()) {
            out << ' ' << Roff(help.synopsis);
        }
        out << '\n' << Roff(help.summary) << '\n';
        for (const std::string& paragraph : Paragraphs(help.details)) {
            out << ".IP\n" << Roff(paragraph) << '\n';
        }
    }
    out << ".SH EXIT STATUS\n" << Roff(kExitStatus) << '\n' << ".SH ENVIRONMENT\n";
    for (const auto& variable : kEnvironment) {
        out << ".TP\n.B " << Roff(variable[0]) << '\n' << Roff(variable[1]) << '\n';
    }
}

}  // namespace zarvex::cli
