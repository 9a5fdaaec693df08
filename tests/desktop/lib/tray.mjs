// The program's tray icon as the desktop's panel sees it: its StatusNotifierItem on the session
// bus, and its menu (a dbusmenu), whose items a test clicks as the panel would.
import { execFileSync, spawnSync } from 'node:child_process';

function gdbus(...args) {
  return execFileSync('gdbus', ['call', '--session', ...args], { encoding: 'utf8', timeout: 5000, stdio: ['ignore', 'pipe', 'pipe'] }).trim();
}

// The D-Bus object of the program's tray icon: the connection of its process that exports a
// StatusNotifierItem, and the object's path.
export function trayObject(pid) {
  const names = gdbus('--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.ListNames');
  for (const name of names.match(/:\d+\.\d+/g) ?? []) {
    let owner;
    try {
      owner = gdbus('--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.GetConnectionUnixProcessID', name);
    } catch {
      continue;
    }
    if (Number(/\d+(?=,\))/.exec(owner)?.[0]) !== pid) continue;
    const tree = spawnSync('gdbus', ['introspect', '--session', '--dest', name, '--object-path', '/', '--recurse'], { encoding: 'utf8', timeout: 5000 }).stdout;
    let node = null;
    for (const line of tree.split('\n')) {
      const at = /^\s*node (\S+) \{/.exec(line);
      if (at) node = at[1];
      if (node && line.includes('interface org.kde.StatusNotifierItem')) return { name, path: node };
    }
  }
  return null;
}

export function trayStatus(icon) {
  const reply = gdbus('--dest', icon.name, '--object-path', icon.path, '--method', 'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'Status');
  return /'(\w+)'/.exec(reply)?.[1];
}


/** Clicks the item of the icon's menu whose label matches `label`, as the panel does on a click. */
export function clickTrayItem(icon, label) {
  const menu = /objectpath '([^']+)'/.exec(
    gdbus('--dest', icon.name, '--object-path', icon.path, '--method', 'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'Menu'),
  )?.[1];
  if (!menu) throw new Error('the tray icon has no menu');
  const layout = gdbus('--dest', icon.name, '--object-path', menu, '--method', 'com.canonical.dbusmenu.GetLayout', '0', 'int32 -1', '@as []');
  // Each item: (id, {'label': <'text'>, ...}, [children])
  const items = [...layout.matchAll(/\((\d+), \{([^}]*)\}/g)].map((m) => ({ id: m[1], label: /'label': <'([^']*)'>/.exec(m[2])?.[1] ?? '' }));
  const item = items.find((entry) => label.test(entry.label.replace(/_/g, '')));
  if (!item) throw new Error(`no tray menu item matches ${label}: ${JSON.stringify(items)}`);
  gdbus('--dest', icon.name, '--object-path', menu, '--method', 'com.canonical.dbusmenu.Event', item.id, 'clicked', '<int32 0>', '0');
}
