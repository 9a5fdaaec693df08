// Finding X windows with xdotool's search. The search reads the attributes of every window on the
// display; a window destroyed while it runs (another window of the test closing) fails the whole
// search with BadWindow, which says nothing about the windows sought: the search is run again.
import { spawnSync } from 'node:child_process';

/** The ids of the windows `xdotool search <args>` finds (none: an empty list). */
export function searchWindows(args, { env } = {}) {
  for (let attempt = 1; ; attempt += 1) {
    const r = spawnSync('xdotool', ['search', ...args.map(String)], { encoding: 'utf8', ...(env ? { env } : {}) });
    if (r.status === 0) return r.stdout.trim().split('\n').filter(Boolean);
    const said = (r.stderr ?? '').trim();
    // A search that finds nothing ends with 1 and says nothing.
    if (r.status === 1 && said === '') return [];
    if (/BadWindow/.test(said) && attempt < 100) continue;
    throw new Error(`xdotool search ${args.join(' ')} failed (${r.status ?? r.signal}): ${said || r.error?.message}`);
  }
}
