// Opens a page in headless Chromium through its DevTools protocol and waits, in real time, until an
// expression holds (a page that derives a key in the browser finishes after the load event, which
// is where --dump-dom and --screenshot stop). Prints the document as it then is; with a file name,
// saves a screenshot there too.
//
// node --experimental-websocket browse-page.mjs <chromium> <address> <expression> [screenshot.png]
import {spawn} from 'node:child_process';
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
const socket = new WebSocket(endpoint);
await new Promise((resolve) => socket.addEventListener('open', resolve));
let next = 1;
const waiting = new Map();
socket.addEventListener('message', (event) => {
  const message = JSON.parse(event.data);
  if (message.id && waiting.has(message.id)) {
    waiting.get(message.id)(message);
    waiting.delete(message.id);
  }
});
const send = (method, params = {}, sessionId = undefined) => new Promise((resolve) => {
  const id = next++;
  waiting.set(id, resolve);
  socket.send(JSON.stringify({id, method, params, sessionId}));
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
socket.close();
finish(held ? 0 : 1);
