/*
 * Encrypts the files of a folder in place with one key derived from a password, and turns the HTML
 * pages among them into pages that ask for that password and decrypt themselves in the browser.
 * protectFolder drives it: random salt, deriveKey, then seal for each file, with unlockPage
 * wrapping the sealed bytes of a page. The embedded script repeats deriveKey and open in
 * JavaScript, so the byte layout, the derivation parameters and the element ids must change on
 * both sides together. Helpers report failure by an empty result, which the callers test before
 * anything is written.
 */
#include "KinweaveCore/WebSite/WebSiteProtector.h"

#include "KinweaveCore/WebSite/WebSiteExportHTMLText.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// The script cuts the nonce off with slice(0, 12), so this size can't change here alone.
constexpr int nonceSize = 12;
// Web Crypto's AES-GCM expects a 128-bit tag at the end of the cipher text unless told otherwise,
// and the script passes no tag length.
constexpr int tagSize = 16;

QString text(const char *key)
{
    return L("CoreWebSiteExport", key);
}

// Empty when the generator fails, so callers must check before they use the result as a salt or
// nonce.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size) != 1)
        return {};
    return bytes;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The script is the same on every page: it finds the key (the session's, the address's
// "#password=", or the one typed), opens the page, and exchanges every picture and style sheet the
// page names for its opened copy before it shows the page.
const char unlockScript[] = R"js(
(function () {
  const sealed = document.getElementById('kw-sealed');
  const saltText = sealed.dataset.salt;
  const rounds = Number(sealed.dataset.rounds);
  const storeKey = 'kinweave-key-' + saltText;
  function bytes(s) { const b = atob(s); const a = new Uint8Array(b.length); for (let i = 0; i < b.length; i++) a[i] = b.charCodeAt(i); return a; }
  function base64(a) { let s = ''; for (const x of new Uint8Array(a)) s += String.fromCharCode(x); return btoa(s); }
  async function derive(password) {
    const base = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
    return new Uint8Array(await crypto.subtle.deriveBits({name: 'PBKDF2', salt: bytes(saltText), iterations: rounds, hash: 'SHA-256'}, base, 256));
  }
  async function unseal(raw, data) {
    const key = await crypto.subtle.importKey('raw', raw, 'AES-GCM', false, ['decrypt']);
    return new Uint8Array(await crypto.subtle.decrypt({name: 'AES-GCM', iv: data.slice(0, 12)}, key, data.slice(12)));
  }
  const types = {png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', gif: 'image/gif', svg: 'image/svg+xml', webp: 'image/webp', css: 'text/css', pdf: 'application/pdf', mp4: 'video/mp4', mp3: 'audio/mpeg'};
  const outside = /^(data:|blob:|https?:|mailto:|#|\/\/)/i;
  async function asset(raw, url) {
    const answer = await fetch(url);
    if (!answer.ok) throw new Error('missing');
    const plain = await unseal(raw, new Uint8Array(await answer.arrayBuffer()));
    const ext = url.pathname.split('.').pop().toLowerCase();
    if (ext === 'css') {
      let css = new TextDecoder().decode(plain);
      for (const m of [...css.matchAll(/url\(\s*["']?([^"')]+)["']?\s*\)/g)]) {
        if (outside.test(m[1])) continue;
        try { css = css.split(m[0]).join('url("' + await asset(raw, new URL(m[1], url)) + '")'); } catch (e) {}
      }
      return URL.createObjectURL(new Blob([css], {type: 'text/css'}));
    }
    return URL.createObjectURL(new Blob([plain], {type: types[ext] || 'application/octet-stream'}));
  }
  async function show(raw) {
    const html = new TextDecoder().decode(await unseal(raw, bytes(sealed.textContent.trim())));
    const doc = new DOMParser().parseFromString(html, 'text/html');
    const jobs = [];
    for (const el of doc.querySelectorAll('[src], link[href]')) {
      const attr = el.hasAttribute('src') ? 'src' : 'href';
      const value = el.getAttribute(attr);
      if (!value || outside.test(value)) continue;
      jobs.push(asset(raw, new URL(value, location.href)).then(u => el.setAttribute(attr, u), () => {}));
    }
    await Promise.all(jobs);
    document.replaceChild(document.importNode(doc.documentElement, true), document.documentElement);
  }
  async function tryKey(raw) {
    try { await show(raw); } catch (e) { return false; }
    sessionStorage.setItem(storeKey, base64(raw));
    return true;
  }
  (async function () {
    let password = null;
    const m = location.hash.match(/^#password=(.*)$/);
    if (m) {
      password = decodeURIComponent(m[1]);
      history.replaceState(null, '', location.pathname + location.search);
    }
    const stored = sessionStorage.getItem(storeKey);
    if (stored && await tryKey(bytes(stored))) return;
    if (password !== null && await tryKey(await derive(password))) return;
    document.getElementById('kw-unlock').addEventListener('submit', async function (event) {
      event.preventDefault();
      const ok = await tryKey(await derive(document.getElementById('kw-password').value));
      if (!ok) document.getElementById('kw-wrong').hidden = false;
    });
  })();
})();
)js";

// Builds the page that replaces a sealed one: a password form, the sealed bytes as Base64 in a
// data element, and the script that opens them. The element ids are the ones the script looks up,
// and the salt and round count travel in the page because the browser needs both to derive the
// same key.
QByteArray unlockPage(const QByteArray &salt, const QByteArray &sealed)
{
    using WebSiteExportHTMLText::escaped;
    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                           "<meta name=\"robots\" content=\"noindex\">"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    page += QStringLiteral("<title>%1</title>").arg(escaped(text("_WebSiteExport_Protected_Title")));
    page += QStringLiteral(
        "<style>body{font-family:sans-serif;background:#eef1f5;margin:0;height:100vh;display:flex;"
        "align-items:center;justify-content:center}form{background:#fff;padding:24px 32px;"
        "border-radius:8px;box-shadow:0 2px 10px #0003;text-align:center}input{font-size:16px;"
        "padding:4px 8px;margin:8px}#kw-wrong{color:#b00}</style></head><body>");
    // All four texts go into one arg call, which fills the places in a single pass, so a "%1"
    // inside a translated text is not taken for a place.
    page += QStringLiteral(
        "<form id=\"kw-unlock\"><h1>%1</h1><p>%2</p>"
        "<input type=\"password\" id=\"kw-password\" autocomplete=\"current-password\" autofocus>"
        "<button type=\"submit\">%3</button><p id=\"kw-wrong\" hidden>%4</p></form>")
                .arg(escaped(text("_WebSiteExport_Protected_Title")),
                    escaped(text("_WebSiteExport_Protected_Prompt")),
                    escaped(text("_WebSiteExport_Protected_OpenButton")),
                    escaped(text("_WebSiteExport_Protected_WrongPassword")));
    // A script element with this type is kept by the browser as data and not run. readUnlockPage
    // matches this tag with the id as first attribute and data-salt after it, so keep that order.
    page += QStringLiteral("<script id=\"kw-sealed\" type=\"application/octet-stream\" data-salt=\"%1\" "
                           "data-rounds=\"%2\">")
                .arg(QString::fromLatin1(salt.toBase64()))
                .arg(WebSiteProtector::keyDerivationRounds);
    // Base64 has no "<", so the sealed bytes can't end the element early.
    page += QString::fromLatin1(sealed.toBase64());
    // The script runs as soon as it is parsed and looks up "kw-sealed" at once, so it has to
    // follow the data element.
    page += QStringLiteral("</script><script>") + QLatin1String(unlockScript)
        + QStringLiteral("</script></body></html>\n");
    return page.toUtf8();
}

} // namespace

namespace WebSiteProtector {

// PBKDF2 with HMAC-SHA-256 over the UTF-8 bytes of the password, giving the 32 bytes AES-256
// needs. The script's derive encodes the password the same way and asks for 256 bits. Empty on
// failure. A page announces keyDerivationRounds, so a key made with another count would not match
// it.
QByteArray deriveKey(const QString &password, const QByteArray &salt, int rounds)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), rounds, EVP_sha256(),
            int(key.size()), reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
}

// The result is always 28 bytes longer than the input: 100 bytes give 12 + 100 + 16 = 128, and an
// empty file gives 28. An empty result therefore means failure and nothing else.
QByteArray seal(const QByteArray &plain, const QByteArray &key)
{
    // Drawn anew on each call, because protectFolder seals all files under one key and GCM loses
    // its protection when a nonce repeats under the same key.
    const QByteArray nonce = randomBytes(nonceSize);
    if (nonce.isEmpty() || key.size() != 32)
        return {};
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(nonceSize + plain.size() + tagSize, Qt::Uninitialized);
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    std::copy(nonce.begin(), nonce.end(), out.begin());
    int written = 0;
    int last = 0;
    // The order matters and the || chain keeps it: cipher first, then nonce length, then key and
    // nonce, then the data. The tag exists only after the final step, and it is written right
    // behind the cipher text.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()),
               reinterpret_cast<const unsigned char *>(nonce.constData()))
            != 1
        || EVP_EncryptUpdate(context.get(), bytes + nonceSize, &written,
               reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()))
            != 1
        || EVP_EncryptFinal_ex(context.get(), bytes + nonceSize + written, &last) != 1
        || EVP_CIPHER_CTX_ctrl(
               context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, bytes + nonceSize + written + last)
            != 1)
        return {};
    return out;
}

// Reverses seal. As a sealed empty file also opens to an empty array, only ok tells that case from
// a failure.
QByteArray open(const QByteArray &sealed, const QByteArray &key, bool *ok)
{
    if (ok)
        *ok = false;
    // Anything shorter than 28 bytes can't hold a nonce and a tag, and would make the length below
    // negative.
    if (sealed.size() < nonceSize + tagSize || key.size() != 32)
        return {};
    const qsizetype length = sealed.size() - nonceSize - tagSize;
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray plain(length, Qt::Uninitialized);
    // A copy, since the call that sets the tag takes a pointer to non-const data.
    QByteArray tag = sealed.right(tagSize);
    int written = 0;
    int last = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    // The tag has to be set before the final step, which compares it. Until that succeeds the
    // decrypted bytes are unverified, so a mismatch returns an empty array instead of them.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(
               context.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), in)
            != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &written,
               in + nonceSize, int(length))
            != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(
               context.get(), reinterpret_cast<unsigned char *>(plain.data()) + written, &last)
            != 1)
        return {};
    if (ok)
        *ok = true;
    return plain;
}

// Without a match both outputs are left untouched. Either pointer may be null when the caller
// doesn't need that part.
bool readUnlockPage(const QByteArray &page, QByteArray *salt, QByteArray *sealed)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"re(<script id="kw-sealed"[^>]*data-salt="([A-Za-z0-9+/=]+)"[^>]*>([A-Za-z0-9+/=\s]*)</script>)re"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(page));
    if (!match.hasMatch())
        return false;
    if (salt)
        *salt = QByteArray::fromBase64(match.captured(1).toLatin1());
    if (sealed)
        *sealed = QByteArray::fromBase64(match.captured(2).trimmed().toLatin1());
    return true;
}

// Files are replaced one by one, so those done before a failure stay sealed. Nothing marks a file
// as sealed: a second run over the same folder would seal the sealed files again.
bool protectFolder(const QString &folder, const QString &password, Message *error)
{
    // One salt serves the whole folder. The script stores the key in the session under a name made
    // from the salt, which is how the next page finds it.
    const QByteArray salt = randomBytes(16);
    const QByteArray key = salt.isEmpty() ? QByteArray() : deriveKey(password, salt);
    if (key.isEmpty()) {
        if (error)
            *error = Message::make("CoreWebSiteExport", "_WebSiteExport_KWVExport_Error_Encryption");
        return false;
    }
    // Hidden files are sealed too; symbolic links are skipped.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile in(path);
        QByteArray content;
        if (in.open(QIODevice::ReadOnly))
            content = in.readAll();
        // content is empty both for an empty file and for one that couldn't be read; the error
        // state separates them.
        QByteArray sealed = in.error() == QFile::NoError ? seal(content, key) : QByteArray();
        in.close();
        // Other files stay raw sealed bytes under their old names, as the script fetches them by
        // the page's own links. A failed seal must not be wrapped, or the page around it would
        // hide the failure from the check below.
        if (path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) && !sealed.isEmpty())
            sealed = unlockPage(salt, sealed);
        // The original stays in place until commit, so a failed write doesn't leave half a file.
        QSaveFile out(path);
        if (sealed.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(sealed) != sealed.size()
            || !out.commit()) {
            if (error)
                *error = Message::make("CoreWebSiteExport", "_WebSiteExport_KWVExport_Error_Encryption")
                             .withDetail(path);
            return false;
        }
    }
    return true;
}

} // namespace WebSiteProtector
