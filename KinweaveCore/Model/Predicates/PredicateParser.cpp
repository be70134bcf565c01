/*
 * Turns the text of a predicate, with its argument list, into a Predicate tree.
 * PredicateParser::parse lets Lexer split the whole text into tokens closed by an End token;
 * Parser then reads them by recursive descent, from OR through AND and NOT down to comparisons and
 * their operands. The parser methods share a token cursor, an argument cursor and one error slot.
 * After an error they return empty values and unwind, and parseAll turns the recorded error into a
 * PredicateInvalidNode, so callers get a Predicate with a message and position.
 * PredicateParser::compound joins the parts of AND and OR into flat nodes.
 */
#include "KinweaveCore/Model/Predicates/PredicateParser.h"

#include "KinweaveCore/Model/Predicates/PredicateExpression.h"
#include "KinweaveCore/Model/Predicates/PredicateKeyPath.h"
#include "KinweaveCore/Model/Predicates/PredicateNode.h"

#include <QDate>
#include <QDateTime>

namespace {

// Bounds the recursion, since parentheses, NOT, lists, subqueries and function arguments all nest
// on the C++ stack. enter() admits depth 200 and refuses 201.
constexpr int maxDepth = 200;

// Keywords have no kind of their own. They arrive as Identifier and the parser decides by position
// whether a word is a keyword or a key.
enum class Tok {
    End,
    Identifier, // keys and keywords; escaped (#name) ones are always keys
    Variable,
    String,
    Number,
    ArgValue, // %@
    ArgKey, // %K
    LParen,
    RParen,
    LBrace,
    RBrace,
    LBracket,
    RBracket,
    Comma,
    Dot,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    AndOp,
    OrOp,
    NotOp,
};

// A default Token is the closing End token; run() only adds its position.
struct Token
{
    Tok type = Tok::End;
    // Offset into the text in UTF-16 units, reported with errors.
    int position = 0;
    QString text; // identifier, variable name or string value
    // Holds a qlonglong, a qulonglong or a double, depending on the size and form of the literal.
    QVariant number;
    bool escaped = false;
};

// An empty message means that there is no error, so each recorded error needs a text. The position
// has a meaning only once the message is set.
struct ParseError
{
    QString message;
    int position;
};

// isLetter accepts letters of any script, so a key such as größe can be written directly. Digits
// are left out because they start a number.
bool isIdentifierStart(QChar c)
{
    return c == QLatin1Char('_') || c.isLetter();
}

bool isIdentifierPart(QChar c)
{
    return c == QLatin1Char('_') || c.isLetterOrNumber();
}

// Quotes the source at the token for an error message, cut to 20 characters. A token without text,
// such as %@, still shows one character.
QString describe(const Token &t, const QString &format)
{
    if (t.type == Tok::End)
        return QStringLiteral("the end of the text");
    return QStringLiteral("\"%1\"").arg(format.mid(t.position, qMax(1, int(t.text.size()))).left(20));
}

// Works in one pass from left to right; the current character and the one after it are enough to
// choose the kind of token.
class Lexer
{
public:
    explicit Lexer(const QString &format)
        : m_s(format)
    {
    }

    // Answers false with an error for characters that start no token.
    bool run(QList<Token> *tokens, ParseError *error)
    {
        const qsizetype n = m_s.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_s[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.position = int(i);
            // At the end of the text this is a null QChar, which matches none of the second
            // characters tested below, so no two-character token reads past the end.
            const QChar next = i + 1 < n ? m_s[i + 1] : QChar();
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                if (!lexString(i, &t, error))
                    return false;
            } else if (c.isDigit() || (c == QLatin1Char('-') && next.isDigit())) {
                // A minus directly before a digit belongs to the number, as there is no
                // arithmetic: "a -1" is a key followed by -1. Any other minus ends as an
                // unexpected character.
                if (!lexNumber(i, &t, error))
                    return false;
            } else if (isIdentifierStart(c) || c == QLatin1Char('@') || c == QLatin1Char('#')) {
                // The # is skipped and does not become part of the name, whereas an @ stays in it,
                // because appendComponent recognises collection operators by it.
                qsizetype start = i;
                if (c == QLatin1Char('#')) {
                    t.escaped = true;
                    ++start;
                    if (start >= n || !isIdentifierStart(m_s[start])) {
                        *error = {QStringLiteral("\"#\" must be followed by a key"), int(i)};
                        return false;
                    }
                } else if (c == QLatin1Char('@')) {
                    if (!next.isLetter()) {
                        *error = {QStringLiteral("\"@\" must be followed by an operator name"), int(i)};
                        return false;
                    }
                }
                qsizetype j = start + 1;
                while (j < n && isIdentifierPart(m_s[j]))
                    ++j;
                t.type = Tok::Identifier;
                t.text = m_s.mid(start, j - start);
                i = j;
            } else if (c == QLatin1Char('$')) {
                qsizetype j = i + 1;
                if (j >= n || !isIdentifierStart(m_s[j])) {
                    *error = {QStringLiteral("\"$\" must be followed by a variable name"), int(i)};
                    return false;
                }
                while (j < n && isIdentifierPart(m_s[j]))
                    ++j;
                t.type = Tok::Variable;
                t.text = m_s.mid(i + 1, j - i - 1);
                i = j;
            } else if (c == QLatin1Char('%')) {
                if (next == QLatin1Char('@'))
                    t.type = Tok::ArgValue;
                else if (next == QLatin1Char('K'))
                    t.type = Tok::ArgKey;
                else {
                    *error = {QStringLiteral("Unsupported format specifier \"%%1\"").arg(next), int(i)};
                    return false;
                }
                i += 2;
            } else {
                int length = 1;
                switch (c.unicode()) {
                case '(':
                    t.type = Tok::LParen;
                    break;
                case ')':
                    t.type = Tok::RParen;
                    break;
                case '{':
                    t.type = Tok::LBrace;
                    break;
                case '}':
                    t.type = Tok::RBrace;
                    break;
                case '[':
                    t.type = Tok::LBracket;
                    break;
                case ']':
                    t.type = Tok::RBracket;
                    break;
                case ',':
                    t.type = Tok::Comma;
                    break;
                case '.':
                    t.type = Tok::Dot;
                    break;
                case '=':
                    // "=" and "==" mean the same, and the reversed spellings "=>" and "=<" are
                    // read as ">=" and "<=".
                    if (next == QLatin1Char('=')) {
                        t.type = Tok::Eq;
                        length = 2;
                    } else if (next == QLatin1Char('>')) {
                        t.type = Tok::Ge;
                        length = 2;
                    } else if (next == QLatin1Char('<')) {
                        t.type = Tok::Le;
                        length = 2;
                    } else {
                        t.type = Tok::Eq;
                    }
                    break;
                case '!':
                    if (next == QLatin1Char('=')) {
                        t.type = Tok::Ne;
                        length = 2;
                    } else {
                        t.type = Tok::NotOp;
                    }
                    break;
                case '<':
                    if (next == QLatin1Char('=')) {
                        t.type = Tok::Le;
                        length = 2;
                    } else if (next == QLatin1Char('>')) {
                        t.type = Tok::Ne;
                        length = 2;
                    } else {
                        t.type = Tok::Lt;
                    }
                    break;
                case '>':
                    if (next == QLatin1Char('=')) {
                        t.type = Tok::Ge;
                        length = 2;
                    } else {
                        t.type = Tok::Gt;
                    }
                    break;
                case '&':
                case '|':
                    if (next != c) {
                        *error = {
                            QStringLiteral("Unexpected \"%1\" (did you mean \"%1%1\"?)").arg(c), int(i)};
                        return false;
                    }
                    t.type = c == QLatin1Char('&') ? Tok::AndOp : Tok::OrOp;
                    length = 2;
                    break;
                default:
                    *error = {QStringLiteral("Unexpected character \"%1\"").arg(c), int(i)};
                    return false;
                }
                t.text = m_s.mid(i, length);
                i += length;
            }
            tokens->append(t);
        }
        // The closing End token means the list is never empty, which peek() and take() rely on
        // when they clamp to the last entry.
        Token end;
        end.position = int(n);
        tokens->append(end);
        return true;
    }

private:
    // Starts on the opening quote at i and leaves i just after the closing one. The other kind of
    // quote needs no escape inside. The token gets the unescaped value, which can be shorter than
    // its source.
    bool lexString(qsizetype &i, Token *t, ParseError *error)
    {
        const QChar quote = m_s[i];
        const qsizetype start = i;
        QString value = QStringLiteral(""); // "" is an empty text, not NULL
        ++i;
        while (i < m_s.size()) {
            const QChar c = m_s[i];
            if (c == quote) {
                ++i;
                t->type = Tok::String;
                t->text = value;
                return true;
            }
            // A backslash at the very end has nothing to escape. It is added as plain text, and
            // the loop then ends in the unterminated error.
            if (c == QLatin1Char('\\') && i + 1 < m_s.size()) {
                const QChar e = m_s[i + 1];
                i += 2;
                switch (e.unicode()) {
                case '\\':
                    value += QLatin1Char('\\');
                    break;
                case '"':
                    value += QLatin1Char('"');
                    break;
                case '\'':
                    value += QLatin1Char('\'');
                    break;
                case 'n':
                    value += QLatin1Char('\n');
                    break;
                case 'r':
                    value += QLatin1Char('\r');
                    break;
                case 't':
                    value += QLatin1Char('\t');
                    break;
                case 'u': {
                    bool ok = false;
                    const uint code = i + 4 <= m_s.size() ? QStringView(m_s).mid(i, 4).toUInt(&ok, 16) : 0;
                    if (!ok) {
                        *error = {QStringLiteral("\"\\u\" must be followed by four hexadecimal digits"),
                            int(i - 2)};
                        return false;
                    }
                    value += QChar(char16_t(code));
                    i += 4;
                    break;
                }
                default:
                    // Kept as written, so that patterns such as "\d" or "\*" reach MATCHES and LIKE.
                    value += QLatin1Char('\\');
                    value += e;
                    break;
                }
                continue;
            }
            value += c;
            ++i;
        }
        *error = {QStringLiteral("Unterminated string"), int(start)};
        return false;
    }

    // Expects i on a digit, or on a minus with a digit after it, and leaves it after the number.
    // Only run() calls this, and it checks that first.
    bool lexNumber(qsizetype &i, Token *t, ParseError *error)
    {
        const qsizetype start = i;
        const qsizetype n = m_s.size();
        if (m_s[i] == QLatin1Char('-'))
            ++i;
        bool isDouble = false;
        if (m_s[i] == QLatin1Char('0') && i + 1 < n
            && (m_s[i + 1] == QLatin1Char('x') || m_s[i + 1] == QLatin1Char('X'))) {
            qsizetype j = i + 2;
            while (j < n && isxdigit(m_s[j].toLatin1()) && m_s[j].unicode() < 0x80)
                ++j;
            bool ok = false;
            const QStringView digits = QStringView(m_s).mid(i + 2, j - i - 2);
            // Read as unsigned so that all 64 bits can be written. The conversion keeps the bit
            // pattern: 0xFFFFFFFFFFFFFFFF becomes -1. The sign is applied afterwards, so -0x10
            // gives -16. A bare "0x" or more than 64 bits fails here.
            qint64 v = qint64(digits.toULongLong(&ok, 16));
            if (!ok) {
                *error = {QStringLiteral("Invalid hexadecimal number"), int(start)};
                return false;
            }
            if (m_s[start] == QLatin1Char('-'))
                v = -v;
            i = j;
            t->type = Tok::Number;
            t->number = QVariant(qlonglong(v));
        } else {
            while (i < n && m_s[i].isDigit())
                ++i;
            // A dot is a decimal point only when a digit follows; otherwise it is left for the
            // next token, so "1.x" gives 1, a Dot and x.
            if (i + 1 < n && m_s[i] == QLatin1Char('.') && m_s[i + 1].isDigit()) {
                isDouble = true;
                ++i;
                while (i < n && m_s[i].isDigit())
                    ++i;
            }
            if (i < n && (m_s[i] == QLatin1Char('e') || m_s[i] == QLatin1Char('E'))) {
                // The exponent is explored with j, and i moves only once a digit is found. "2e-3"
                // is taken whole, while in "2e" the e stays unread and the check at the end of the
                // method rejects it.
                qsizetype j = i + 1;
                if (j < n && (m_s[j] == QLatin1Char('+') || m_s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && m_s[j].isDigit()) {
                    isDouble = true;
                    i = j;
                    while (i < n && m_s[i].isDigit())
                        ++i;
                }
            }
            const QStringView text = QStringView(m_s).mid(start, i - start);
            bool ok = false;
            t->type = Tok::Number;
            // Integers stay exact as long as 64 bits hold them: 42 becomes a qlonglong and
            // 9223372036854775808 a qulonglong. 18446744073709551616 fits neither, so ok stays
            // false and it is read as a double below, like any number with a fraction or exponent.
            if (!isDouble) {
                const qlonglong v = text.toLongLong(&ok);
                if (ok)
                    t->number = QVariant(v);
                else if (const qulonglong u = text.toULongLong(&ok); ok)
                    t->number = QVariant(u);
            }
            if (!ok) {
                const double d = text.toDouble(&ok);
                if (!ok) {
                    *error = {QStringLiteral("Invalid number"), int(start)};
                    return false;
                }
                t->number = QVariant(d);
            }
        }
        // Without this check "12abc" would silently split into the number 12 and a key abc.
        if (i < n && isIdentifierPart(m_s[i])) {
            *error = {QStringLiteral("Unexpected character \"%1\" after a number").arg(m_s[i]), int(i)};
            return false;
        }
        t->text = m_s.mid(start, i - start);
        return true;
    }

    // A reference, so the text must outlive the lexer. The tokens own their strings and do not
    // depend on it.
    const QString &m_s;
};

// Ignores case, so "and" and "AND" are the same word. An escaped #and never matches, which is how
// a key with the name of a keyword is written at the start of a path.
bool isKeyword(const Token &t, const char *word)
{
    return t.type == Tok::Identifier && !t.escaped
        && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Has one method per precedence level. A method that fails records it through fail() and returns
// an empty value, so callers test failed() before they use a result. The cursors are never reset,
// so an instance parses once.
class Parser
{
public:
    Parser(const QString &format, const QVariantList &arguments, QList<Token> tokens)
        : m_format(format)
        , m_arguments(arguments)
        , m_tokens(std::move(tokens))
    {
    }

    Predicate parseAll()
    {
        Predicate p = parseOr(0);
        if (!m_error.message.isEmpty())
            return invalid();
        // parseOr stops at the first token that cannot continue the predicate. "a = 1 b = 2" stops
        // at b, and this check refuses it instead of ignoring the rest.
        if (peek().type != Tok::End) {
            fail(QStringLiteral("Unexpected %1 after the end of the predicate")
                     .arg(describe(peek(), m_format)));
            return invalid();
        }
        return p;
    }

private:
    const Token &peek(int ahead = 0) const
    {
        // Clamping makes every look past the end answer End, so the callers need no bounds checks.
        const qsizetype index = qMin(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[index];
    }
    // m_pos may run past the last token, as both accessors clamp it. The references stay valid
    // because m_tokens is not changed after construction.
    const Token &take() { return m_tokens[qMin(m_pos++, m_tokens.size() - 1)]; }
    bool failed() const { return !m_error.message.isEmpty(); }

    // The first error wins, since those reported while the callers unwind are only its
    // consequences. Without a position, the next unread token is blamed.
    void fail(const QString &message, int position = -1)
    {
        if (failed())
            return;
        m_error = {message, position >= 0 ? position : peek().position};
    }
    Predicate invalid() const
    {
        return Predicate(std::make_shared<PredicateInvalidNode>(m_error.message, m_error.position));
    }

    // parseNot and parseExpression call this, and every recursive cycle in the parser passes
    // through one of the two, so no kind of nesting escapes the limit.
    bool enter(int depth)
    {
        if (depth > maxDepth) {
            fail(QStringLiteral("The predicate is nested too deeply"));
            return false;
        }
        return true;
    }

    // Takes the token only when it matches. Otherwise the cursor stays put, so the error points at
    // the token that was found instead.
    bool expect(Tok type, const char *what)
    {
        if (peek().type != type) {
            fail(QStringLiteral("Expected %1 but found %2")
                     .arg(QLatin1String(what), describe(peek(), m_format)));
            return false;
        }
        take();
        return true;
    }

    // OR binds loosest, as its operands are whole AND chains: "a = 1 OR b = 2 AND c = 3" becomes
    // OR(a = 1, AND(b = 2, c = 3)). The depth is passed on unchanged because a longer chain is not
    // a deeper one.
    Predicate parseOr(int depth)
    {
        QList<Predicate> parts {parseAnd(depth)};
        while (!failed() && (peek().type == Tok::OrOp || isKeyword(peek(), "OR"))) {
            take();
            parts.append(parseAnd(depth));
        }
        // After a failure parts can hold an empty Predicate. That does no harm to the outcome,
        // because parseAll drops the result once an error is recorded.
        return parts.size() == 1 ? parts.first() : PredicateParser::compound(Predicate::Type::Or, parts);
    }

    Predicate parseAnd(int depth)
    {
        QList<Predicate> parts {parseNot(depth)};
        // failed() is tested first, because after an error the cursor can stand on another AND,
        // and reading on would continue from the middle of a broken part.
        while (!failed() && (peek().type == Tok::AndOp || isKeyword(peek(), "AND"))) {
            take();
            parts.append(parseNot(depth));
        }
        return parts.size() == 1 ? parts.first() : PredicateParser::compound(Predicate::Type::And, parts);
    }

    // Binds tighter than AND, so "NOT a = 1 AND b = 2" negates only the first comparison. Each NOT
    // adds a level, since a run of them recurses without any parentheses.
    Predicate parseNot(int depth)
    {
        if (failed() || !enter(depth))
            return {};
        if (peek().type == Tok::NotOp || isKeyword(peek(), "NOT")) {
            take();
            return Predicate::notPredicate(parseNot(depth + 1));
        }
        return parsePrimary(depth);
    }

    Predicate parsePrimary(int depth)
    {
        // A parenthesis at this point can only group a predicate, as parseExpression accepts no
        // operand that starts with one. That is why no backtracking is needed.
        if (peek().type == Tok::LParen) {
            take();
            Predicate p = parseOr(depth + 1);
            // The result can be ignored here: a missing parenthesis is recorded in the error slot,
            // which parseAll checks.
            expect(Tok::RParen, "\")\"");
            return p;
        }
        // Both constants have to be tried before parseComparison, where the reserved-word check
        // would refuse them as operands.
        if (isKeyword(peek(), "TRUEPREDICATE")) {
            take();
            return Predicate::truePredicate();
        }
        if (isKeyword(peek(), "FALSEPREDICATE")) {
            take();
            return Predicate::falsePredicate();
        }
        return parseComparison(depth);
    }

    // Reads an optional modifier, an operand, an operator with optional flags and a second
    // operand. In ANY tags.name BEGINSWITH[cd] "a" the modifier is Any and both flags are set.
    // SOME is another spelling of ANY.
    Predicate parseComparison(int depth)
    {
        using Modifier = Predicate::Modifier;
        Modifier modifier = Modifier::Direct;
        if (isKeyword(peek(), "ANY") || isKeyword(peek(), "SOME"))
            modifier = Modifier::Any;
        else if (isKeyword(peek(), "ALL"))
            modifier = Modifier::All;
        else if (isKeyword(peek(), "NONE"))
            modifier = Modifier::None;
        if (modifier != Modifier::Direct)
            take();

        PredicateExpressionPtr left = parseExpression(depth + 1);
        if (failed())
            return {};
        const Token &opToken = peek();
        // Saved before the cursor moves on. Problems that concern both operands together show up
        // only in create(), and they are reported at the operator.
        const int opPosition = opToken.position;
        Predicate::Operator op;
        switch (opToken.type) {
        case Tok::Eq:
            op = Predicate::Operator::EqualTo;
            break;
        case Tok::Ne:
            op = Predicate::Operator::NotEqualTo;
            break;
        case Tok::Lt:
            op = Predicate::Operator::LessThan;
            break;
        case Tok::Le:
            op = Predicate::Operator::LessThanOrEqualTo;
            break;
        case Tok::Gt:
            op = Predicate::Operator::GreaterThan;
            break;
        case Tok::Ge:
            op = Predicate::Operator::GreaterThanOrEqualTo;
            break;
        default:
            if (isKeyword(opToken, "IN"))
                op = Predicate::Operator::In;
            else if (isKeyword(opToken, "CONTAINS"))
                op = Predicate::Operator::Contains;
            else if (isKeyword(opToken, "BEGINSWITH"))
                op = Predicate::Operator::BeginsWith;
            else if (isKeyword(opToken, "ENDSWITH"))
                op = Predicate::Operator::EndsWith;
            else if (isKeyword(opToken, "LIKE"))
                op = Predicate::Operator::Like;
            else if (isKeyword(opToken, "MATCHES"))
                op = Predicate::Operator::Matches;
            else if (isKeyword(opToken, "BETWEEN"))
                op = Predicate::Operator::Between;
            else {
                fail(QStringLiteral("Expected a comparison operator but found %1")
                         .arg(describe(opToken, m_format)));
                return {};
            }
        }
        take();

        // The flags stand between the operator and the right operand. The lexer delivers the "cd"
        // of "[cd]" as one identifier, whose letters are read one by one in any order or case. "[c
        // d]" fails, because a bracket must follow the c.
        Predicate::Options options;
        if (peek().type == Tok::LBracket) {
            take();
            const Token &flags = peek();
            if (flags.type != Tok::Identifier || flags.escaped) {
                fail(QStringLiteral("Expected comparison options such as [cd]"));
                return {};
            }
            for (QChar f : flags.text) {
                const QChar lower = f.toLower();
                if (lower == QLatin1Char('c'))
                    options |= Predicate::CaseInsensitive;
                else if (lower == QLatin1Char('d'))
                    options |= Predicate::DiacriticInsensitive;
                else if (lower != QLatin1Char('n')) { // [n] (normalized) needs nothing here
                    fail(QStringLiteral("Unknown comparison option \"%1\"").arg(f), flags.position);
                    return {};
                }
            }
            take();
            if (!expect(Tok::RBracket, "\"]\""))
                return {};
        }

        PredicateExpressionPtr right = parseExpression(depth + 1);
        if (failed())
            return {};
        QString problem;
        // Operands that are well formed on their own can still be refused here, for example when
        // BETWEEN does not get two bounds.
        auto node = PredicateComparisonNode::create(left, op, right, modifier, options, &problem);
        if (!node) {
            fail(problem, opPosition);
            return {};
        }
        return Predicate(node);
    }

    // Reads a starting value or key, then any number of ".key" steps. The result is null only
    // after a failure. base stays null when the operand starts with a key, SELF or %K, while
    // "$x.price" has both a base and a path.
    PredicateExpressionPtr parseExpression(int depth)
    {
        if (failed() || !enter(depth))
            return {};
        PredicateExpressionPtr base;
        PredicateKeyPath path;
        bool isPath = false;

        const Token t = take();
        switch (t.type) {
        case Tok::String:
            base = std::make_shared<PredicateConstantExpression>(t.text);
            break;
        case Tok::Number:
            base = std::make_shared<PredicateConstantExpression>(t.number);
            break;
        case Tok::ArgValue:
            if (m_nextArgument >= m_arguments.size()) {
                fail(QStringLiteral("No argument for the placeholder"), t.position);
                return {};
            }
            // The argument is wrapped as a value and not scanned as text, so quotes or keywords
            // inside a string argument do not affect the syntax.
            base = std::make_shared<PredicateConstantExpression>(m_arguments[m_nextArgument++]);
            break;
        case Tok::ArgKey: {
            if (m_nextArgument >= m_arguments.size()) {
                fail(QStringLiteral("No argument for the key placeholder"), t.position);
                return {};
            }
            const QVariant arg = m_arguments[m_nextArgument++];
            // Checks the stored type instead of converting, so a number such as 5 is refused and
            // not read as a key called 5.
            if (arg.typeId() != QMetaType::QString) {
                fail(QStringLiteral("The argument for %K must be a key path string"), t.position);
                return {};
            }
            QString problem;
            path = PredicateKeyPath::fromString(arg.toString(), &problem);
            if (!path.isValid() || arg.toString().isEmpty()) {
                // The fallback text matters because failed() looks for a non-empty message; an
                // error recorded without one would go unnoticed.
                fail(problem.isEmpty() ? QStringLiteral("Empty key path for %K") : problem, t.position);
                return {};
            }
            isPath = true;
            break;
        }
        case Tok::Variable:
            base = std::make_shared<PredicateVariableExpression>(t.text);
            break;
        case Tok::LBrace: {
            QList<PredicateExpressionPtr> elements;
            // "{}" is accepted and gives an empty list. After a comma an element must follow, so
            // "{1, }" fails on the brace.
            if (peek().type != Tok::RBrace) {
                for (;;) {
                    PredicateExpressionPtr e = parseExpression(depth + 1);
                    if (failed())
                        return {};
                    elements.append(e);
                    if (peek().type != Tok::Comma)
                        break;
                    take();
                }
            }
            if (!expect(Tok::RBrace, "\"}\""))
                return {};
            // A list made only of constants is folded into a single constant, "{1, 2}" into a
            // QVariantList of two values, so that a comparison can prepare it once. One variable
            // or key path among the elements, as in "{1, $x}", keeps the whole list an aggregate
            // that holds expressions.
            bool allConstant = true;
            QVariantList values;
            for (const PredicateExpressionPtr &e : elements) {
                if (e->type() != PredicateExpression::Type::Constant) {
                    allConstant = false;
                    break;
                }
                values.append(static_cast<const PredicateConstantExpression &>(*e).value());
            }
            if (allConstant)
                base = std::make_shared<PredicateConstantExpression>(values);
            else
                base = std::make_shared<PredicateAggregateExpression>(elements);
            break;
        }
        case Tok::Identifier:
            if (!parseIdentifier(t, depth, &base, &path, &isPath))
                return {};
            break;
        default:
            fail(QStringLiteral("Expected a value or key path but found %1").arg(describe(t, m_format)),
                t.position);
            return {};
        }

        // Steps may follow any kind of start. "%K.name" with the argument "owner" extends the path
        // to owner.name, and "%@.name" applies a path to the argument.
        while (peek().type == Tok::Dot) {
            take();
            const Token c = take();
            if (c.type != Tok::Identifier) {
                fail(QStringLiteral("Expected a key after \".\" but found %1").arg(describe(c, m_format)),
                    c.position);
                return {};
            }
            // SELF inside a path adds no step, so "a.self.b" reads the same as "a.b". A key that
            // is really called self has to be written as #self.
            if (!c.escaped && c.text.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0) {
                isPath = true;
                continue;
            }
            // Reserved words are not checked after a dot, so "owner.in" is accepted although "in"
            // cannot start an operand.
            if (!appendComponent(c, &path))
                return {};
            isPath = true;
        }
        // Tests the flag and not the path, because a plain SELF has an empty path and no base;
        // returning base would then hand a null pointer to the caller.
        if (isPath)
            return std::make_shared<PredicateKeyPathExpression>(base, path);
        return base;
    }

    // Only names with a leading @, such as @count, are looked up as collection operators. An
    // unknown one is an error and never falls back to an ordinary key.
    bool appendComponent(const Token &t, PredicateKeyPath *path)
    {
        if (t.text.startsWith(QLatin1Char('@'))) {
            const PredicateKeyPath::Operator op = PredicateKeyPath::operatorNamed(t.text);
            if (op == PredicateKeyPath::Operator::None) {
                fail(QStringLiteral("Unknown collection operator \"%1\"").arg(t.text), t.position);
                return false;
            }
            path->append({t.text, op});
        } else {
            path->append({t.text, PredicateKeyPath::Operator::None});
        }
        return true;
    }

    // Resolves a name that starts an operand. On true, either *base holds a value or *isPath is
    // set; on false, an error has been recorded. An escaped name skips the keyword and function
    // checks and goes straight into the path.
    bool parseIdentifier(
        const Token &t, int depth, PredicateExpressionPtr *base, PredicateKeyPath *path, bool *isPath)
    {
        if (!t.escaped) {
            if (isKeyword(t, "SELF")) {
                *isPath = true;
                return true;
            }
            if (isKeyword(t, "YES") || isKeyword(t, "TRUE")) {
                *base = std::make_shared<PredicateConstantExpression>(QVariant(true));
                return true;
            }
            if (isKeyword(t, "NO") || isKeyword(t, "FALSE")) {
                *base = std::make_shared<PredicateConstantExpression>(QVariant(false));
                return true;
            }
            if (isKeyword(t, "NULL") || isKeyword(t, "NIL")) {
                *base = std::make_shared<PredicateConstantExpression>(QVariant());
                return true;
            }
            if (isKeyword(t, "SUBQUERY"))
                return parseSubquery(depth, base);
            // This has to come after the tests above, as SELF, YES, NULL and SUBQUERY are in the
            // reserved list too. What remains are words that cannot be operands, such as AND or
            // LIKE.
            if (PredicateParser::isReservedWord(t.text)) {
                fail(
                    QStringLiteral("Unexpected keyword \"%1\" where a value or key path belongs").arg(t.text),
                    t.position);
                return false;
            }
            // Only a following parenthesis makes the name a function, so a key called date still
            // works without escaping.
            if (peek().type == Tok::LParen)
                return parseFunction(t, depth, base);
        }
        if (!appendComponent(t, path))
            return false;
        *isPath = true;
        return true;
    }

    // Reads the part in parentheses after the keyword. For "SUBQUERY(items, $x, $x.price > 5)" the
    // variable is passed on as "x" without the $, which is the same text that the variable operand
    // inside the predicate carries.
    bool parseSubquery(int depth, PredicateExpressionPtr *base)
    {
        if (!expect(Tok::LParen, "\"(\" after SUBQUERY"))
            return false;
        PredicateExpressionPtr collection = parseExpression(depth + 1);
        if (failed() || !expect(Tok::Comma, "\",\""))
            return false;
        const Token variable = peek();
        if (!expect(Tok::Variable, "a $variable"))
            return false;
        if (!expect(Tok::Comma, "\",\""))
            return false;
        // This is a full predicate, so AND, OR and further subqueries may appear in it. The depth
        // goes on counting against the same limit.
        Predicate predicate = parseOr(depth + 1);
        if (failed() || !expect(Tok::RParen, "\")\""))
            return false;
        *base = std::make_shared<PredicateSubqueryExpression>(collection, variable.text, predicate.node());
        return true;
    }

    // Works out DATE(…) and DATETIME(…) during parsing, so the tree holds a finished QDate or
    // QDateTime constant and evaluation parses no date text.
    bool parseFunction(const Token &name, int depth, PredicateExpressionPtr *base)
    {
        const bool isDate = name.text.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
        const bool isDateTime = name.text.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0;
        if (!isDate && !isDateTime) {
            fail(QStringLiteral("Unknown function \"%1\"").arg(name.text), name.position);
            return false;
        }
        // Taken without a check, as parseIdentifier calls this method only when a parenthesis
        // comes next.
        take(); // (
        // Kept so that errors about the value point at the argument and not at what follows it.
        const Token argument = peek();
        PredicateExpressionPtr e = parseExpression(depth + 1);
        if (failed() || !expect(Tok::RParen, "\")\""))
            return false;
        // A key path or variable leaves an invalid QVariant here, which then fails the same type
        // test as a number. A string passed through %@ is accepted, since it is a constant just
        // like a literal.
        const QVariant value = e->type() == PredicateExpression::Type::Constant
            ? static_cast<const PredicateConstantExpression &>(*e).value()
            : QVariant();
        if (value.typeId() != QMetaType::QString) {
            fail(QStringLiteral("%1() takes a date text").arg(name.text.toUpper()), argument.position);
            return false;
        }
        const QString text = value.toString();
        QVariant date;
        if (isDate)
            date = QDate::fromString(text, Qt::ISODate);
        else
            date = QDateTime::fromString(text, Qt::ISODateWithMs);
        // fromString signals a bad text through an invalid date. Without this test that date would
        // enter the tree as an ordinary constant.
        if (!(isDate ? date.toDate().isValid() : date.toDateTime().isValid())) {
            fail(QStringLiteral("Invalid date \"%1\"").arg(text), argument.position);
            return false;
        }
        *base = std::make_shared<PredicateConstantExpression>(date);
        return true;
    }

    // The format and the arguments are held by reference, so a parser must not outlive them;
    // parse() uses it as a temporary.
    const QString &m_format;
    const QVariantList &m_arguments;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    // Shared by %@ and %K in the order of the text: "%K = %@" takes the key from argument 0 and
    // the value from argument 1.
    qsizetype m_nextArgument = 0;
    ParseError m_error;
};

} // namespace

// Ignores case. A new keyword also needs an entry here, or the parser will take it for a plain key
// where an operand is expected. DATE and DATETIME are absent on purpose of use as keys: they count
// as functions only before a parenthesis.
bool PredicateParser::isReservedWord(QStringView word)
{
    static const char *const words[] = {
        "AND",
        "OR",
        "NOT",
        "IN",
        "LIKE",
        "MATCHES",
        "CONTAINS",
        "BEGINSWITH",
        "ENDSWITH",
        "BETWEEN",
        "ANY",
        "ALL",
        "NONE",
        "SOME",
        "SUBQUERY",
        "TRUEPREDICATE",
        "FALSEPREDICATE",
        "YES",
        "NO",
        "TRUE",
        "FALSE",
        "NULL",
        "NIL",
        "SELF",
    };
    for (const char *w : words) {
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Expects And or Or as the type. Flattening is valid for these because grouping does not change
// their result, whereas a nested NOT would lose its negation. Null parts are skipped, and the
// order of the others is kept.
Predicate PredicateParser::compound(Predicate::Type type, const QList<Predicate> &parts)
{
    QList<PredicateNodePtr> children;
    for (const Predicate &p : parts) {
        if (p.isNull())
            continue;
        // The first invalid part becomes the whole result, so its message and position reach the
        // caller.
        if (!p.isValid())
            return p;
        // AND(a, AND(b, c)) becomes AND(a, b, c). The children are shared and not copied, which is
        // possible because nodes are immutable.
        if (p.type() == type) {
            children += static_cast<const PredicateCompoundNode &>(*p.node()).children();
            continue;
        }
        children.append(p.node());
    }
    // With no parts left, the answer is the neutral value: AND over nothing is true and OR over
    // nothing is false.
    if (children.isEmpty())
        return type == Predicate::Type::And ? Predicate::truePredicate() : Predicate::falsePredicate();
    // A lone part is returned without a wrapper, so a compound node built here has at least two
    // children.
    if (children.size() == 1)
        return Predicate(children.first());
    return Predicate(std::make_shared<PredicateCompoundNode>(type, children));
}

// Reports failure through the returned Predicate: a bad text gives an invalid one that matches
// nothing.
Predicate PredicateParser::parse(const QString &format, const QVariantList &arguments)
{
    QList<Token> tokens;
    ParseError error;
    // The whole text is split before any of it is parsed, so a bad character near the end is
    // reported ahead of a syntax error before it.
    if (!Lexer(format).run(&tokens, &error))
        return Predicate(std::make_shared<PredicateInvalidNode>(error.message, error.position));
    // A single token can only be End, which means that the text was empty or held nothing but
    // whitespace.
    if (tokens.size() == 1)
        return Predicate(std::make_shared<PredicateInvalidNode>(QStringLiteral("Empty predicate"), 0));
    return Parser(format, arguments, std::move(tokens)).parseAll();
}
