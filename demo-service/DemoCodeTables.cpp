/*
 * Builds the two sample stock lists once each, on first use, from a hand-written core plus shares
 * generated by a seeded random sequence, so every run yields the same rows. Generation shuffles a
 * code range, skips numbers the market already uses and names each new share from syllable tables.
 * Both lists are sorted by code and held as function-static constants. DemoFindStock indexes
 * pointers into them, and DemoCodeTableText turns a list into pipe- and CR-separated text. The
 * order of random draws is part of the data: adding, removing or reordering any draw changes every
 * row generated after it.
 */
#include "DemoCodeTables.h"

#include <QHash>

#include <algorithm>

namespace {

// A small linear congruential generator: the sample data must come out the same on every
// machine and with every library version.
class SampleRandom
{
public:
    explicit SampleRandom(quint64 seed) : m_state(seed) {}

    // Advances the 64-bit state, which wraps modulo 2^64 through unsigned arithmetic. It returns
    // bits 33 to 63, a value below 2^31, dropping the low bits that repeat quickly in such a
    // generator.
    quint32 next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33);
    }

    // Reduces by modulo, so bound must be positive. For example, next() of 10 with bound 4 gives
    // 2.
    int below(int bound) { return int(next() % quint32(bound)); }

private:
    quint64 m_state;
};

// Both pointers refer to string literals with static lifetime. The initials become a share's
// code2.
struct Syllable
{
    const char16_t *text;
    const char *initials;
};

// First halves of generated names (places, brands) with their pinyin initials.
const Syllable Brands[] = {
    {u"华光", "HG"}, {u"中天", "ZT"}, {u"东方", "DF"}, {u"新海", "XH"}, {u"金城", "JC"},
    {u"长盛", "CS"}, {u"光明", "GM"}, {u"阳泰", "YT"}, {u"安兴", "AX"}, {u"远大", "YD"},
    {u"宏发", "HF"}, {u"恒瑞", "HR"}, {u"祥鑫", "XX"}, {u"鼎嘉", "DJ"}, {u"丰荣", "FR"},
    {u"德辉", "DH"}, {u"晨星", "CX"}, {u"宇航", "YH"}, {u"广深", "GS"}, {u"江浙", "JZ"},
    {u"川湘", "CX"}, {u"皖江", "WJ"}, {u"闽发", "MF"}, {u"粤海", "YH"}, {u"京能", "JN"},
    {u"沪东", "HD"}, {u"津滨", "JB"}, {u"渝开", "YK"}, {u"黔源", "QY"}, {u"滇中", "DZ"},
    {u"陕西", "SX"}, {u"甘肃", "GS"}, {u"青海", "QH"}, {u"宁波", "NB"}, {u"内蒙", "NM"},
    {u"吉林", "JL"}, {u"鲁信", "LX"}, {u"豫园", "YY"}, {u"晋西", "JX"}, {u"冀东", "JD"},
    {u"赣锋", "GF"}, {u"桂林", "GL"}, {u"海南", "HN"}, {u"云南", "YN"}, {u"凯盛", "KS"},
    {u"隆基", "LJ"}, {u"通达", "TD"}, {u"百川", "BC"}, {u"佳美", "JM"}, {u"创新", "CX"},
    {u"智联", "ZL"}, {u"合众", "HZ"}, {u"科信", "KX"}, {u"亿万", "YW"}, {u"汇博", "HB"},
    {u"正元", "ZY"}, {u"力诚", "LC"}, {u"永福", "YF"}, {u"富康", "FK"}, {u"健洋", "JY"},
    {u"峰岭", "FL"}, {u"林森", "LS"}, {u"润源", "RY"}, {u"华夏", "HX"}, {u"国投", "GT"},
};

// Traditional characters whose code page 936 form ends in the byte of "|".
const Syllable PipeTrailBrands[] = {
    {u"東方", "DF"}, {u"億達", "YD"}, {u"瑋德", "WD"}, {u"珅源", "SY"}, {u"遼港", "LG"},
    {u"質量", "ZL"},
};

// Second halves: the trade.
const Syllable Trades[] = {
    {u"科技", "KJ"}, {u"电子", "DZ"}, {u"股份", "GF"}, {u"医药", "YY"}, {u"能源", "NY"},
    {u"材料", "CL"}, {u"机械", "JX"}, {u"电气", "DQ"}, {u"化工", "HG"}, {u"通信", "TX"},
    {u"软件", "RJ"}, {u"传媒", "CM"}, {u"食品", "SP"}, {u"物流", "WL"}, {u"地产", "DC"},
    {u"建设", "JS"}, {u"汽车", "QC"}, {u"环保", "HB"}, {u"农业", "NY"}, {u"药业", "YY"},
    {u"钢铁", "GT"}, {u"煤业", "MY"}, {u"矿业", "KY"}, {u"水务", "SW"}, {u"燃气", "RQ"},
    {u"光电", "GD"}, {u"精密", "JM"}, {u"智能", "ZN"}, {u"控股", "KG"}, {u"实业", "SY"},
    {u"集团", "JT"}, {u"电力", "DL"}, {u"港口", "GK"}, {u"航空", "HK"}, {u"旅游", "LY"},
    {u"纺织", "FZ"}, {u"酒业", "JY"}, {u"乳业", "RY"}, {u"家居", "JJ"}, {u"装备", "ZB"},
};

const QString LongSuffix = QStringLiteral("股份有限公司");

// Hong Kong codes repeat the market, so "0001" becomes "HKHK0001" while simcode stays "0001".
// Initials longer than eight characters are cut.
DemoStock stock(const QString &market, const QString &number, const QString &initials,
                const QString &name, bool index = false)
{
    const QString prefix = market == QLatin1String("HK") ? QStringLiteral("HKHK") : market;
    return {market, prefix + number, number, initials.left(8), name, index};
}

template <size_t N>
const Syllable &pick(SampleRandom &random, const Syllable (&list)[N])
{
    // N comes from the array type, so entries can be added to a table without other changes,
    // though that alters every later draw.
    return list[random.below(int(N))];
}

// A generated name: brand and trade; now and then a traditional brand (whose bytes hold a
// "|"), or a long registered name of more than ten characters.
QPair<QString, QString> generatedName(SampleRandom &random, int serial)
{
    // serial is the list size before this share is appended, and serials with remainder 7 modulo
    // 53, such as 60, take a traditional brand. Either branch consumes exactly one draw.
    const Syllable &brand = serial % 53 == 7 ? pick(random, PipeTrailBrands) : pick(random, Brands);
    const Syllable &trade = pick(random, Trades);
    QString name = QString::fromUtf16(brand.text) + QString::fromUtf16(trade.text);
    QString initials = QString::fromLatin1(brand.initials) + QString::fromLatin1(trade.initials);
    // A serial such as 44 gives a long name. Brand, trade and second trade give two characters
    // each, plus six for the suffix, making 12. The initials grow to 2+2+2+2 = 8, exactly the
    // length stock() keeps. This branch adds one extra draw.
    if (serial % 41 == 3) {
        const Syllable &second = pick(random, Trades);
        name += QString::fromUtf16(second.text) + LongSuffix;
        initials += QString::fromLatin1(second.initials) + QStringLiteral("GF");
    }
    return {name, initials};
}

// count numbers of [first, last] (formatted with width digits), chosen deterministically,
// leaving out those already taken.
QList<int> chooseNumbers(SampleRandom &random, int first, int last, int count, const QList<int> &taken)
{
    // Builds the candidates in ascending order; the shuffle result depends on this starting order.
    QList<int> candidates;
    for (int n = first; n <= last; ++n) {
        if (!taken.contains(n))
            candidates.append(n);
    }
    // A Fisher–Yates shuffle from the end: position i swaps with a draw in [0, i], taking one draw
    // per step.
    for (qsizetype i = candidates.size() - 1; i > 0; --i)
        std::swap(candidates[i], candidates[random.below(int(i + 1))]);
    // Keeps the first count numbers, or all of them when fewer remain. They stay in shuffled
    // order, which is why the lists are sorted afterwards.
    candidates.resize(qMin<qsizetype>(count, candidates.size()));
    return candidates;
}

void addGenerated(QList<DemoStock> &stocks, SampleRandom &random, const QString &market, int first,
                  int last, int count, int width)
{
    // Numbers used in this market are read back from simcode. Fixed SZ share "000001" parses to 1,
    // so it blocks number 1 in the SZ range 1–2999.
    QList<int> taken;
    for (const DemoStock &existing : std::as_const(stocks)) {
        if (existing.market == market)
            taken.append(existing.simcode.toInt());
    }
    for (const int number : chooseNumbers(random, first, last, count, taken)) {
        const auto [name, initials] = generatedName(random, int(stocks.size()));
        // Pads with zeros to width digits: 42 becomes "000042" with width 6 and "0042" with width
        // 4.
        stocks.append(stock(market, QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')),
                            initials, name));
    }
}

void sortByCode(QList<DemoStock> &stocks)
{
    // Codes are compared as plain strings, so all "SH" rows precede "SZ" rows. Zero-padding makes
    // numbers within a market sort numerically.
    std::sort(stocks.begin(), stocks.end(),
              [](const DemoStock &a, const DemoStock &b) { return a.code < b.code; });
}

QList<DemoStock> makeShSz()
{
    // There are 25 fixed rows, six of them indexes. The five calls below add 3,800 more, 3,825 in
    // all, since every range has more free numbers than it is asked for.
    QList<DemoStock> stocks{
        stock(QStringLiteral("SH"), QStringLiteral("000001"), QStringLiteral("SZZS"), QStringLiteral("上证指数"), true),
        stock(QStringLiteral("SH"), QStringLiteral("000016"), QStringLiteral("SZ50"), QStringLiteral("上证50"), true),
        stock(QStringLiteral("SH"), QStringLiteral("000300"), QStringLiteral("HS300"), QStringLiteral("沪深300"), true),
        stock(QStringLiteral("SZ"), QStringLiteral("399001"), QStringLiteral("SZCZ"), QStringLiteral("深证成指"), true),
        stock(QStringLiteral("SZ"), QStringLiteral("399006"), QStringLiteral("CYBZ"), QStringLiteral("创业板指"), true),
        stock(QStringLiteral("SZ"), QStringLiteral("399300"), QStringLiteral("HS300"), QStringLiteral("沪深300"), true),
        stock(QStringLiteral("SH"), QStringLiteral("600000"), QStringLiteral("PFYH"), QStringLiteral("浦发银行")),
        stock(QStringLiteral("SH"), QStringLiteral("600028"), QStringLiteral("ZGSH"), QStringLiteral("中国石化")),
        stock(QStringLiteral("SH"), QStringLiteral("600030"), QStringLiteral("ZXZQ"), QStringLiteral("中信证券")),
        stock(QStringLiteral("SH"), QStringLiteral("600036"), QStringLiteral("ZSYH"), QStringLiteral("招商银行")),
        stock(QStringLiteral("SH"), QStringLiteral("600519"), QStringLiteral("GZMT"), QStringLiteral("贵州茅台")),
        stock(QStringLiteral("SH"), QStringLiteral("600900"), QStringLiteral("CJDL"), QStringLiteral("长江电力")),
        stock(QStringLiteral("SH"), QStringLiteral("601318"), QStringLiteral("ZGPA"), QStringLiteral("中国平安")),
        stock(QStringLiteral("SH"), QStringLiteral("601398"), QStringLiteral("GSYH"), QStringLiteral("工商银行")),
        stock(QStringLiteral("SH"), QStringLiteral("601857"), QStringLiteral("ZGSY"), QStringLiteral("中国石油")),
        stock(QStringLiteral("SH"), QStringLiteral("601988"), QStringLiteral("ZGYH"), QStringLiteral("中国银行")),
        stock(QStringLiteral("SH"), QStringLiteral("600905"), QStringLiteral("SXNY"), QStringLiteral("中国三峡新能源集团股份有限公司")),
        stock(QStringLiteral("SZ"), QStringLiteral("000001"), QStringLiteral("PAYH"), QStringLiteral("平安银行")),
        stock(QStringLiteral("SZ"), QStringLiteral("000002"), QStringLiteral("WKA"), QStringLiteral("万科A")),
        stock(QStringLiteral("SZ"), QStringLiteral("000333"), QStringLiteral("MDJT"), QStringLiteral("美的集团")),
        stock(QStringLiteral("SZ"), QStringLiteral("000651"), QStringLiteral("GLDQ"), QStringLiteral("格力电器")),
        stock(QStringLiteral("SZ"), QStringLiteral("000858"), QStringLiteral("WLY"), QStringLiteral("五粮液")),
        stock(QStringLiteral("SZ"), QStringLiteral("002415"), QStringLiteral("HKWS"), QStringLiteral("海康威视")),
        stock(QStringLiteral("SZ"), QStringLiteral("300059"), QStringLiteral("DFCF"), QStringLiteral("东方财富")),
        stock(QStringLiteral("SZ"), QStringLiteral("300750"), QStringLiteral("NDSD"), QStringLiteral("宁德时代")),
    };
    // One generator feeds all five calls in this order, so each call continues from the draws the
    // previous one left.
    SampleRandom random(20061124);
    addGenerated(stocks, random, QStringLiteral("SH"), 600001, 601999, 1300, 6);
    addGenerated(stocks, random, QStringLiteral("SH"), 603000, 603999, 500, 6);
    addGenerated(stocks, random, QStringLiteral("SH"), 688001, 688599, 200, 6);
    addGenerated(stocks, random, QStringLiteral("SZ"), 1, 2999, 1300, 6);
    addGenerated(stocks, random, QStringLiteral("SZ"), 300001, 301299, 500, 6);
    sortByCode(stocks);
    return stocks;
}

QList<DemoStock> makeHk()
{
    const QString hk = QStringLiteral("HK");
    QList<DemoStock> stocks{
        stock(hk, QStringLiteral("0001"), QStringLiteral("CJSY"), QStringLiteral("长江实业")),
        stock(hk, QStringLiteral("0002"), QStringLiteral("ZDKG"), QStringLiteral("中电控股")),
        stock(hk, QStringLiteral("0003"), QStringLiteral("XGZHMQ"), QStringLiteral("香港中华煤气")),
        stock(hk, QStringLiteral("0005"), QStringLiteral("HFKG"), QStringLiteral("汇丰控股")),
        stock(hk, QStringLiteral("0011"), QStringLiteral("HSYH"), QStringLiteral("恒生银行")),
        stock(hk, QStringLiteral("0016"), QStringLiteral("XHJDC"), QStringLiteral("新鸿基地产")),
        stock(hk, QStringLiteral("0023"), QStringLiteral("DYYH"), QStringLiteral("東亞銀行")),
        stock(hk, QStringLiteral("0027"), QStringLiteral("YHYL"), QStringLiteral("银河娱乐")),
        stock(hk, QStringLiteral("0066"), QStringLiteral("GTGS"), QStringLiteral("港铁公司")),
        stock(hk, QStringLiteral("0388"), QStringLiteral("XGJYS"), QStringLiteral("香港交易所")),
        stock(hk, QStringLiteral("0700"), QStringLiteral("TXKG"), QStringLiteral("腾讯控股")),
        stock(hk, QStringLiteral("0883"), QStringLiteral("ZGHYSY"), QStringLiteral("中国海洋石油")),
        stock(hk, QStringLiteral("0939"), QStringLiteral("JSYH"), QStringLiteral("建设银行")),
        stock(hk, QStringLiteral("0941"), QStringLiteral("ZGYD"), QStringLiteral("中国移动")),
        stock(hk, QStringLiteral("1299"), QStringLiteral("YBBX"), QStringLiteral("友邦保险")),
        stock(hk, QStringLiteral("1398"), QStringLiteral("GSYH"), QStringLiteral("工商银行")),
        stock(hk, QStringLiteral("1128"), QStringLiteral("YLZGLYJT"), QStringLiteral("永利澳门度假村集团有限公司")),
    };
    SampleRandom random(19860508);
    // There are 17 fixed rows, so 500 - 17 = 483 generated shares bring the list to exactly 500.
    // The fixed numbers inside 4–2999 are excluded.
    addGenerated(stocks, random, hk, 4, 2999, 500 - int(stocks.size()), 4);
    sortByCode(stocks);
    return stocks;
}

} // namespace

const QList<DemoStock> &DemoShSzStocks()
{
    // Built on the first call and never modified, so references and pointers into it stay valid
    // while the program runs.
    static const QList<DemoStock> stocks = makeShSz();
    return stocks;
}

const QList<DemoStock> &DemoHkStocks()
{
    static const QList<DemoStock> stocks = makeHk();
    return stocks;
}

const DemoStock *DemoFindStock(const QString &code)
{
    // Built once on the first lookup. The stored pointers remain valid because both lists are
    // constants that never change. Hong Kong codes begin with "HKHK" and so never collide with
    // "SH" or "SZ" codes.
    static const QHash<QString, const DemoStock *> byCode = [] {
        QHash<QString, const DemoStock *> map;
        for (const DemoStock &s : DemoShSzStocks())
            map.insert(s.code, &s);
        for (const DemoStock &s : DemoHkStocks())
            map.insert(s.code, &s);
        return map;
    }();
    // A bare simcode such as "600000", without its market prefix, finds nothing and yields
    // nullptr.
    return byCode.value(code, nullptr);
}

QString DemoCodeTableText(const QList<DemoStock> &stocks)
{
    QStringList rows;
    rows.reserve(stocks.size());
    for (const DemoStock &s : stocks)
        rows.append(QStringList{s.market, s.code, s.simcode, s.code2, s.name}.join(u'|'));
    // Joining puts CR only between rows, so there is no trailing separator and an empty list gives
    // an empty string.
    return rows.join(u'\r');
}
