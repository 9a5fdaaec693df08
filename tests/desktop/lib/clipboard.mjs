// The desktop clipboard in the tests' X session.
import { execFileSync, spawn } from 'node:child_process';
import { waitUntil } from './wait.mjs';

// Puts `text` on the desktop clipboard, owned by an xclip the test started; answers it to stop.
export async function clipboardHolding(text) {
  const owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
  owner.stdin.end(text);
  await waitUntil(() => {
    try {
      return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 10000, maxBuffer: 8 << 20 }) === text;
    } catch {
      return false;
    }
  }, 'the clipboard text');
  return owner;
}
