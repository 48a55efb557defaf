/*
 * Turns a client's query text into a predicate over DemoReport. tokenize splits the text into
 * tokens that carry their positions. Parser then descends through or, and, parentheses and
 * comparisons, and builds nested std::function tests. Columns and literals become Operand closures
 * that yield a Value per report, so the text is parsed once and the resulting test runs against
 * each report. All parsing state (token list, cursor, parenthesis depth) lives in one Parser
 * object, and every error is thrown as ParseError and caught in ReportCondition::parse.
 */
#include "ReportCondition.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace {

// One lexical unit. position is the 0-based index of its first character, and error messages add 1
// to it; the End token closes every token list and sits at the text's length.
struct Token
{
    // Word covers column names, the keywords and, or and like, and UNIX_TIMESTAMP alike; Text is a
    // quoted literal with its quotes removed.
    enum Kind { Word, Text, Number, Operator, Open, Close, End } kind = End;
    QString text;
    int position = 0;
};

// Carries a user-facing message out of the tokenizer and the parser; ReportCondition::parse
// catches it and keeps only the message.
class ParseError
{
public:
    explicit ParseError(QString message) : m_message(std::move(message)) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Scans left to right, producing at most one token per step, and throws ParseError on an unclosed
// quote or an unknown character. For example, title like 'it''s%' gives Word title, Word like,
// Text it's%, then End.
QList<Token> tokenize(const QString &text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        const int start = static_cast<int>(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(') {
            tokens.append({Token::Open, QStringLiteral("("), start});
            ++i;
        } else if (c == u')') {
            tokens.append({Token::Close, QStringLiteral(")"), start});
            ++i;
        } else if (c == u'\'') {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == u'\'') {
                    if (i + 1 < n && text.at(i + 1) == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text.at(i++);
            }
            // Reaching the end without a closing quote throws, and start + 1 names the opening
            // quote's position counted from 1.
            if (!closed)
                throw ParseError(QStringLiteral("引号未闭合（位置 %1）").arg(start + 1));
            tokens.append({Token::Text, value, start});
        } else if (c.isDigit() || (c == u'-' && i + 1 < n && text.at(i + 1).isDigit())) {
            qsizetype end = i + 1;
            while (end < n && (text.at(end).isDigit() || text.at(end) == u'.'))
                ++end;
            tokens.append({Token::Number, text.mid(i, end - i), start});
            i = end;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = i + 1;
            while (end < n && (text.at(end).isLetterOrNumber() || text.at(end) == u'_'))
                ++end;
            tokens.append({Token::Word, text.mid(i, end - i), start});
            i = end;
        } else if (QStringLiteral("=<>!").contains(c)) {
            // Two-character operators are tried first, so <= is not split into < and =. A lone !
            // is refused, while a lone =, < or > is kept as a one-character operator.
            const QString two = text.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String(">=") || two == QLatin1String("<=")
                || two == QLatin1String("!=")) {
                tokens.append({Token::Operator, two, start});
                i += 2;
            } else if (c == u'!') {
                throw ParseError(QStringLiteral("无法识别的符号 \"!\"（位置 %1）").arg(start + 1));
            } else {
                tokens.append({Token::Operator, QString(c), start});
                ++i;
            }
        } else {
            throw ParseError(QStringLiteral("无法识别的符号 \"%1\"（位置 %2）").arg(c).arg(start + 1));
        }
    }
    // The End token lets the parser peek past the last real token without its own bounds check.
    tokens.append({Token::End, {}, static_cast<int>(n)});
    return tokens;
}

// A value of a comparison: a number, or a text; a column gives the report's value.
struct Value
{
    // Set for number literals, number columns and UNIX_TIMESTAMP; text columns and quoted literals
    // leave it empty.
    std::optional<double> number;
    QString text;

    // A text that QString cannot read as a number gives 0, so ' 7 ' compares as 7 and 'abc' as 0.
    double asNumber() const { return number ? *number : text.trimmed().toDouble(); }
};

using Operand = std::function<Value(const DemoReport &)>;
using Test = std::function<bool(const DemoReport &)>;

// Maps a column name, matched without regard to case, to a closure that reads that field; an
// unknown name gives nullopt, which parseOperand turns into an error. Text fields carry only text,
// while pubdate, guessindex and id carry only a number, so any comparison involving them is
// numeric.
std::optional<Operand> columnOperand(const QString &name)
{
    const QString column = name.toLower();
    // Builds a text operand from a pointer to a QString member, so every text column shares one
    // lambda body.
    auto text = [](QString DemoReport::*field) -> Operand {
        return [field](const DemoReport &report) { return Value{std::nullopt, report.*field}; };
    };
    if (column == QLatin1String("title"))
        return text(&DemoReport::title);
    if (column == QLatin1String("writer"))
        return text(&DemoReport::writer);
    if (column == QLatin1String("trade"))
        return text(&DemoReport::trade);
    if (column == QLatin1String("pjstockcode"))
        return text(&DemoReport::pjstockcode);
    if (column == QLatin1String("pjtype"))
        return text(&DemoReport::pjtype);
    if (column == QLatin1String("type"))
        return text(&DemoReport::type);
    if (column == QLatin1String("pubdate"))
        return Operand([](const DemoReport &r) { return Value{static_cast<double>(r.pubdate), {}}; });
    if (column == QLatin1String("guessindex"))
        return Operand([](const DemoReport &r) { return Value{static_cast<double>(r.guessindex), {}}; });
    if (column == QLatin1String("id"))
        return Operand([](const DemoReport &r) { return Value{static_cast<double>(r.id), {}}; });
    return std::nullopt;
}

// Turns a like pattern into an anchored regular expression: % becomes .*, _ becomes . and every
// other character is escaped. For example, 'ab%' gives \Aab.*\z, so the whole text must match.
// Matching ignores case, and the dot also matches line breaks.
QRegularExpression likePattern(const QString &pattern)
{
    QString expression = QStringLiteral("\\A");
    for (const QChar c : pattern) {
        if (c == u'%')
            expression += QStringLiteral(".*");
        else if (c == u'_')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += QStringLiteral("\\z");
    return QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
}

// Recursive-descent parser. parseOr calls parseAnd, which calls parsePrimary, so and binds tighter
// than or, and a parenthesis restarts at parseOr. m_next is the cursor into m_tokens, and a Parser
// serves a single parseAll call.
class Parser
{
public:
    explicit Parser(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    // Parses one full condition and refuses trailing tokens, so title = 'a' 'b' fails at the
    // second literal instead of ignoring it.
    Test parseAll()
    {
        Test test = parseOr();
        if (peek().kind != Token::End)
            throw unexpected();
        return test;
    }

private:
    const Token &peek() const { return m_tokens.at(m_next); }
    Token take() { return m_tokens.at(m_next++); }
    // Keywords are Word tokens compared without case, so AND, And and and all join terms.
    bool isWord(const Token &token, const char *word) const
    {
        return token.kind == Token::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // Builds the error for the token at the cursor. An End token means the condition stopped
    // early; any other token is named with its 1-based position. Callers step the cursor back
    // first when they have already taken the offending token.
    ParseError unexpected() const
    {
        const Token &token = peek();
        if (token.kind == Token::End)
            return ParseError(QStringLiteral("条件不完整"));
        return ParseError(QStringLiteral("无法识别的条件 \"%1\"（位置 %2）").arg(token.text).arg(token.position + 1));
    }

    // A chain of terms joined by one operator is kept as one list: rebuilding a closure for
    // each further term would copy the whole chain every time.
    Test parseOr()
    {
        std::vector<Test> terms{parseAnd()};
        while (isWord(peek(), "or")) {
            take();
            terms.push_back(parseAnd());
        }
        if (terms.size() == 1)
            return std::move(terms.front());
        // any_of stops at the first true term, so later terms are not evaluated for that report.
        return [terms = std::make_shared<const std::vector<Test>>(std::move(terms))](const DemoReport &r) {
            return std::any_of(terms->begin(), terms->end(), [&r](const Test &term) { return term(r); });
        };
    }

    Test parseAnd()
    {
        std::vector<Test> terms{parsePrimary()};
        while (isWord(peek(), "and")) {
            take();
            terms.push_back(parsePrimary());
        }
        if (terms.size() == 1)
            return std::move(terms.front());
        // all_of stops at the first false term, so later terms are not evaluated for that report.
        return [terms = std::make_shared<const std::vector<Test>>(std::move(terms))](const DemoReport &r) {
            return std::all_of(terms->begin(), terms->end(), [&r](const Test &term) { return term(r); });
        };
    }

    Test parsePrimary()
    {
        if (peek().kind == Token::Open) {
            // Each opening parenthesis raises the depth before recursing, and more than MaxDepth
            // nested levels are refused. Parentheses are the only path of recursion, so this
            // bounds the parser's stack depth.
            if (++m_depth > MaxDepth)
                throw ParseError(QStringLiteral("括号嵌套过深"));
            take();
            Test inner = parseOr();
            // The depth drops only after the inner expression has parsed; on an error the whole
            // parse is abandoned, so the count is not needed again.
            --m_depth;
            if (peek().kind != Token::Close)
                throw unexpected();
            take();
            return inner;
        }
        return parseComparison();
    }

    // Reads operand, operator, operand, or operand like 'pattern'. The comparison kind is chosen
    // once here rather than per report.
    Test parseComparison()
    {
        const Operand left = parseOperand();
        const Token op = take();
        // like is a Word rather than an Operator token, so it is checked before the operator test.
        // Its right side must be a quoted literal, and it matches the left operand's text; number
        // columns carry an empty text.
        if (isWord(op, "like")) {
            const Token pattern = take();
            if (pattern.kind != Token::Text)
                throw ParseError(QStringLiteral("like 之后应为引号中的文字（位置 %1）").arg(pattern.position + 1));
            // The regular expression is built once per condition and copied into the closure.
            const QRegularExpression expression = likePattern(pattern.text);
            return [left, expression](const DemoReport &r) { return expression.match(left(r).text).hasMatch(); };
        }
        // Stepping back makes unexpected() name the token in operator position, for example writer
        // in title writer.
        if (op.kind != Token::Operator) {
            --m_next;
            throw unexpected();
        }
        const Operand right = parseOperand();
        const Comparison comparison = comparisonOf(op.text);
        return [left, right, comparison](const DemoReport &r) {
            const Value a = left(r);
            const Value b = right(r);
            int order = 0;
            // If either side has a number, both sides are compared as numbers. For example,
            // guessindex = '2' reads the literal's text as 2, so order is 0 and = holds for a
            // report with guessindex 2.
            if (a.number || b.number) {
                const double x = a.asNumber();
                const double y = b.asNumber();
                order = x < y ? -1 : (x > y ? 1 : 0);
            } else {
                // Two texts compare without regard to case, and only the sign of the result is
                // used below.
                order = a.text.compare(b.text, Qt::CaseInsensitive);
            }
            switch (comparison) {
            case Comparison::Equal: return order == 0;
            case Comparison::NotEqual: return order != 0;
            case Comparison::AtLeast: return order >= 0;
            case Comparison::AtMost: return order <= 0;
            case Comparison::Greater: return order > 0;
            case Comparison::Less: return order < 0;
            }
            // Reached only if comparison held a value outside the six enumerators.
            return false;
        };
    }

    enum class Comparison { Equal, NotEqual, AtLeast, AtMost, Greater, Less };

    // Only the seven operators produced by tokenize reach here, so the final fallback stands for
    // <.
    static Comparison comparisonOf(const QString &op)
    {
        if (op == QLatin1String("="))
            return Comparison::Equal;
        if (op == QLatin1String("<>") || op == QLatin1String("!="))
            return Comparison::NotEqual;
        if (op == QLatin1String(">="))
            return Comparison::AtLeast;
        if (op == QLatin1String("<="))
            return Comparison::AtMost;
        if (op == QLatin1String(">"))
            return Comparison::Greater;
        return Comparison::Less;
    }

    // Takes one token and turns it into a closure. Literals return the same Value for every
    // report; words become a UNIX_TIMESTAMP call or a column.
    Operand parseOperand()
    {
        const Token token = take();
        switch (token.kind) {
        case Token::Text: {
            const Value value{std::nullopt, token.text};
            return [value](const DemoReport &) { return value; };
        }
        case Token::Number: {
            bool ok = false;
            const double number = token.text.toDouble(&ok);
            if (!ok)
                throw ParseError(QStringLiteral("无效的数值 \"%1\"").arg(token.text));
            // The literal also keeps its source text, which like would match if the literal stood
            // on the left.
            const Value value{number, token.text};
            return [value](const DemoReport &) { return value; };
        }
        case Token::Word:
            if (token.text.compare(QLatin1String("UNIX_TIMESTAMP"), Qt::CaseInsensitive) == 0)
                return parseTimestamp();
            if (auto column = columnOperand(token.text))
                return *column;
            throw ParseError(QStringLiteral("未知的字段 \"%1\"").arg(token.text));
        default:
            // Any other token (an operator, a parenthesis or End) cannot start an operand;
            // stepping back lets the error name it.
            --m_next;
            throw unexpected();
        }
    }

    // Expects ( 'text' ) after UNIX_TIMESTAMP and folds the date into a constant number of seconds
    // since the epoch, computed once at parse time.
    Operand parseTimestamp()
    {
        if (take().kind != Token::Open) {
            --m_next;
            throw unexpected();
        }
        const Token argument = take();
        if (argument.kind != Token::Text || take().kind != Token::Close)
            throw ParseError(QStringLiteral("UNIX_TIMESTAMP 需要一个日期文字"));
        // A full date and time is tried first, then a date alone at midnight; QDateTime reads both
        // as local time by default.
        QDateTime moment = QDateTime::fromString(argument.text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(argument.text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!moment.isValid())
            throw ParseError(QStringLiteral("无效的日期 \"%1\"").arg(argument.text));
        const Value value{static_cast<double>(moment.toSecsSinceEpoch()), argument.text};
        return [value](const DemoReport &) { return value; };
    }

    static constexpr int MaxDepth = 100;
    QList<Token> m_tokens;
    qsizetype m_next = 0;
    int m_depth = 0;
};

// Keyword search: an empty key matches every report. The stock code is matched case-sensitively,
// the other three fields without regard to case.
Test keywordTest(const QString &key)
{
    return [key](const DemoReport &r) {
        return key.isEmpty() || r.title.contains(key, Qt::CaseInsensitive) || r.writer.contains(key, Qt::CaseInsensitive)
            || r.pjstockcode.contains(key) || r.trade.contains(key, Qt::CaseInsensitive);
    };
}

} // namespace

// Checks run in order: the length limit, then the keyword form, then a blank text, then a full
// parse. A failed parse leaves m_test empty and sets m_error, so the condition reports itself
// invalid and matches() gives false for every report.
ReportCondition ReportCondition::parse(const QString &text)
{
    ReportCondition condition;
    if (text.size() > MaxConditionLength) {
        condition.m_error = QStringLiteral("查询条件过长（超过 %1 个字符）").arg(MaxConditionLength);
        return condition;
    }
    const qsizetype keyword = text.indexOf(QLatin1String("keyword://"));
    if (keyword >= 0) {
        condition.m_test = keywordTest(text.mid(keyword + 10).trimmed());
        return condition;
    }
    // A blank condition matches every report.
    if (text.trimmed().isEmpty()) {
        condition.m_test = [](const DemoReport &) { return true; };
        return condition;
    }
    try {
        condition.m_test = Parser(tokenize(text)).parseAll();
    } catch (const ParseError &error) {
        condition.m_test = nullptr;
        condition.m_error = error.message();
    }
    return condition;
}
