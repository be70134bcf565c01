// Opens a page in headless Chromium through its DevTools protocol and waits, in real time, until an
// expression holds (a page that derives a key in the browser finishes after the load event, which
// is where --dump-dom and --screenshot stop). Prints the document as it then is; with a file name,
// saves a screenshot there too.
//
// node browse-page.mjs <chromium> <address> <expression> [screenshot.png]
//
// The protocol's WebSocket is spoken here in a few lines, so any Node (Debian's 18 included) runs it.
import {spawn} from 'node:child_process';
import {randomBytes} from 'node:crypto';
import {request} from 'node:http';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [browser, address, expression, screenshot] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), 'browse-page-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-extensions', '--hide-scrollbars',
  `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--window-size=1280,900', 'about:blank'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const chromium = spawn(browser, args, {stdio: ['ignore', 'ignore', 'pipe']});
const finish = (code) => {
  chromium.kill('SIGKILL');
  try { rmSync(profile, {recursive: true, force: true}); } catch (e) {}
  process.exit(code);
};
setTimeout(() => { console.error('timed out'); finish(2); }, 60000);

const endpoint = await new Promise((resolve) => {
  let seen = '';
  chromium.stderr.on('data', (chunk) => {
    seen += chunk;
    const match = seen.match(/DevTools listening on (ws:\/\/\S+)/);
    if (match) resolve(match[1]);
  });
});
// A WebSocket client: text frames out (masked, as a client must), text frames in.
const socket = await new Promise((resolve, reject) => {
  const url = new URL(endpoint);
  const upgrade = request({host: url.hostname, port: url.port, path: url.pathname, headers: {
    Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
    'Sec-WebSocket-Key': randomBytes(16).toString('base64')}});
  upgrade.on('upgrade', (response, stream) => resolve(stream));
  upgrade.on('error', reject);
  upgrade.end();
});
const sendText = (text) => {
  const payload = Buffer.from(text);
  const length = payload.length;
  const head = length < 126 ? Buffer.from([0x81, 0x80 | length])
    : length < 65536 ? Buffer.from([0x81, 0x80 | 126, length >> 8, length & 255])
    : Buffer.concat([Buffer.from([0x81, 0x80 | 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
  const mask = randomBytes(4);
  const masked = Buffer.alloc(length);
  for (let i = 0; i < length; i++) masked[i] = payload[i] ^ mask[i % 4];
  socket.write(Buffer.concat([head, mask, masked]));
};
let next = 1;
const waiting = new Map();
let pending = Buffer.alloc(0);
let message = [];
socket.on('data', (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (;;) {
    if (pending.length < 2) return;
    const fin = pending[0] & 0x80;
    let length = pending[1] & 0x7f;
    let offset = 2;
    if (length === 126) { if (pending.length < 4) return; length = pending.readUInt16BE(2); offset = 4; }
    else if (length === 127) { if (pending.length < 10) return; length = Number(pending.readBigUInt64BE(2)); offset = 10; }
    if (pending.length < offset + length) return;
    message.push(pending.subarray(offset, offset + length));
    pending = pending.subarray(offset + length);
    if (!fin) continue;
    const answer = JSON.parse(Buffer.concat(message).toString());
    message = [];
    if (answer.id && waiting.has(answer.id)) {
      waiting.get(answer.id)(answer);
      waiting.delete(answer.id);
    }
  }
});
const send = (method, params = {}, sessionId = undefined) => new Promise((resolve) => {
  const id = next++;
  waiting.set(id, resolve);
  sendText(JSON.stringify({id, method, params, sessionId}));
});
const {result: {targetId}} = await send('Target.createTarget', {url: 'about:blank'});
const {result: {sessionId}} = await send('Target.attachToTarget', {targetId, flatten: true});
await send('Page.enable', {}, sessionId);
await send('Page.navigate', {url: address}, sessionId);
const evaluate = async (text) => {
  const answer = await send('Runtime.evaluate', {expression: text, returnByValue: true}, sessionId);
  return answer.result && answer.result.result ? answer.result.result.value : undefined;
};
const started = Date.now();
let held = false;
while (Date.now() - started < 40000) {
  try { held = await evaluate(`document.readyState === 'complete' && !!(${expression})`); } catch (e) { held = false; }
  if (held) break;
  await new Promise((resolve) => setTimeout(resolve, 200));
}
// Pictures decrypted into the page get a moment to be drawn.
await new Promise((resolve) => setTimeout(resolve, 300));
process.stdout.write(String(await evaluate('document.documentElement.outerHTML')));
if (screenshot) {
  const shot = await send('Page.captureScreenshot', {format: 'png'}, sessionId);
  writeFileSync(screenshot, Buffer.from(shot.result.data, 'base64'));
}
socket.destroy();
finish(held ? 0 : 1);
