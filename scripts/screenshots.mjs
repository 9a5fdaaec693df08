// Drives the real program (started by scripts/screenshots.sh under Xvfb) through WebKitWebDriver
// and saves the README's screenshots of the main screens, in the light and the dark theme, once in
// English and once in Russian (a fresh home each, with notes, tasks and tags in that language; the
// Russian files end in "-ru").
//   node scripts/screenshots.mjs <output folder>     (KELPA_BIN names the program)
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { App, SCREENSHOT_ENV } from '../tests/desktop/lib/app.mjs';
import { afterRender, waitUntil } from '../tests/desktop/lib/wait.mjs';

const outDir = path.resolve(process.argv[2] ?? 'docs/screenshots');
mkdirSync(outDir, { recursive: true });

const ENGLISH = {
  suffix: '',
  notes: [
  ['Reading list', 'The Overstory — Richard Powers\nBraiding Sweetgrass — Robin Wall Kimmerer\nThe Hidden Life of Trees'],
  ['Kelp forest facts', 'Giant kelp can grow up to 60 cm a day.\nForests shelter otters, urchins and hundreds of fish species.'],
  ['Weekly groceries', 'Oat milk, rye bread, tomatoes, feta, lemons, coffee beans'],
  ['Ideas for the garden', 'Raised bed by the fence for herbs.\nA small pond for frogs.\nMove the rhubarb into the shade.'],
  ['Meeting notes — Tuesday', 'Agreed to ship the beta on the 14th.\nAnna drafts the release notes; Tom checks the installer.'],
  // Written last, so it links to a note that exists and tops the list; Enter continues quotes and lists.
  [
    'Trip to the coast',
    '## Friday\nTrain at **8:40**, ==window seat==. Books for the way: [[Reading list]]\n- [x] Book the guesthouse near the harbour\nPack: sunscreen, rain jacket, the good camera\n\n> [!tip] Low tide at 14:10',
  ],
  ],
  // The notes each scene opens: the workspace's first and second panel, light then dark.
  opened: { light: ['Trip to the coast', 'Reading list'], dark: ['Kelp forest facts', 'Meeting notes'] },
  windowNote: 'Weekly groceries',
  tasks: [
    'Call the plumber about the kitchen tap',
    'Renew the library card',
    'Send the slides to Anna',
    'Water the seedlings',
    'Book the guesthouse near the harbour',
  ],
  tags: ['travel', 'home', 'work', 'reading', 'garden'],
  tabNotes: [
    ['Train times', 'Out 8:40, back 18:15 from the harbour station'],
    ['Packing list', 'Rain jacket, sunscreen, the good camera'],
    ['Questions for the landlord', 'When is the boiler serviced?'],
  ],
};

const RUSSIAN = {
  suffix: '-ru',
  notes: [
    ['Что почитать', 'Ричард Пауэрс — Верхний ярус\nРобин Уолл Киммерер — Плетение душистой травы\nПетер Вольлебен — Тайная жизнь деревьев'],
    ['Факты о ламинарии', 'Гигантская ламинария вырастает до 60 см в день.\nВ её лесах живут каланы, ежи и сотни видов рыб.'],
    ['Продукты на неделю', 'Овсяное молоко, ржаной хлеб, помидоры, брынза, лимоны, кофе'],
    ['Идеи для сада', 'Грядка у забора для трав.\nМаленький пруд для лягушек.\nПересадить ревень в тень.'],
    ['Планёрка — вторник', 'Договорились выпустить бету 14-го.\nАнна пишет заметки к выпуску, Том проверяет установщик.'],
    [
      'Поездка к морю',
      '## Пятница\nПоезд в **8:40**, ==место у окна==. Книги в дорогу: [[Что почитать]]\n- [x] Забронировать гостевой дом у гавани\nВзять: крем от солнца, дождевик, хороший фотоаппарат\n\n> [!tip] Отлив в 14:10',
    ],
  ],
  opened: { light: ['Поездка к морю', 'Что почитать'], dark: ['Факты о ламинарии', 'Планёрка'] },
  windowNote: 'Продукты на неделю',
  tasks: ['Позвонить сантехнику про кран на кухне', 'Продлить читательский билет', 'Отправить Анне слайды', 'Полить рассаду', 'Забронировать гостевой дом у гавани'],
  tags: ['поездки', 'дом', 'работа', 'чтение', 'сад'],
  tabNotes: [
    ['Расписание поездов', 'Туда в 8:40, обратно в 18:15 с вокзала у гавани'],
    ['Что взять', 'Дождевик, крем от солнца, хороший фотоаппарат'],
    ['Вопросы хозяину квартиры', 'Когда обслуживают котёл?'],
  ],
};

async function findElement(session, css) {
  const found = await session.cmd('POST', '/element', { using: 'css selector', value: css });
  return Object.values(found)[0];
}

async function click(session, css) {
  await session.waitFor(`return document.querySelector(arguments[0]) !== null`, { args: [css] });
  const id = await findElement(session, css);
  await session.cmd('POST', `/element/${id}/click`, {});
}

/** Types text into the focused element; "\n" becomes Enter. */
async function type(session, text) {
  const actions = [];
  for (const ch of text) {
    const key = ch === '\n' ? '\uE007' : ch;
    actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
  }
  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await session.cmd('DELETE', '/actions');
}

async function waitForWorkspace(app) {
  await app.session.waitFor(
    "return document.documentElement.dataset.kelpaBoot === 'ready' && document.querySelector('[data-testid=app-shell]') !== null",
  );
}

/**
 * Waits until the page is still: its fonts and pictures loaded, no transition or animation running
 * (endless ones, such as the caret's blink, aside), and its last render painted.
 */
async function settled(app) {
  await app.session.waitFor(
    `if (document.fonts.status !== 'loaded') return false;
     if (![...document.images].every((image) => image.complete)) return false;
     return document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity);`,
  );
  await afterRender(app);
}

/** Waits until the page of the current window answers `script` with something truthy, then until it is still. */
async function settleOn(app, script, ...args) {
  await app.session.waitFor(script, { args });
  await settled(app);
}

/** The language of the run: 'en' or 'ru'. */
let language = 'en';

/**
 * Switches the page to the run's language and to a colour scheme without reloading it: the
 * language through the page's own switch, the scheme as another window's change of the stored
 * scheme would.
 */
async function setLook(app, scheme) {
  await app.session.executeAsync(
    `const [scheme, lang, done] = arguments;
     localStorage.setItem('kelpa-color-scheme', scheme);
     window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa-color-scheme', newValue: scheme, storageArea: localStorage }));
     window.__kelpaDev.changeLanguage(lang).then(() => done(true), () => done(false));`,
    scheme,
    language,
  );
  await settleOn(
    app,
    "return document.documentElement.getAttribute('data-mantine-color-scheme') === arguments[0] && document.documentElement.lang === arguments[1]",
    scheme,
    language,
  );
}

async function newNote(app, title, body) {
  await click(app.session, '[data-testid=new-note]');
  await app.session.waitFor(
    "return document.activeElement && document.activeElement.classList.contains('cm-content') && document.activeElement.querySelector('.kelpa-editor-placeholder-title') !== null",
  );
  await type(app.session, `${title}\n${body}`);
  // Leaving the editor writes the note at once; the list shows it once it is written.
  await app.session.execute('document.activeElement.blur()');
  await settleOn(app, "return [...document.querySelectorAll('[data-note-card], [data-note-row]')].some((r) => r.textContent.includes(arguments[0]))", title);
}

/** Opens the listed note whose title starts with `text` (a body may mention another note's title). */
async function openListed(app, text) {
  await app.session.waitFor(
    "return [...document.querySelectorAll('[data-note-card], [data-note-row]')].some((r) => r.textContent.trim().startsWith(arguments[0]))",
    { args: [text] },
  );
  await app.session.execute(
    "[...document.querySelectorAll('[data-note-card], [data-note-row]')].find((r) => r.textContent.trim().startsWith(arguments[0])).click()",
    text,
  );
  await settleOn(
    app,
    "return [...document.querySelectorAll('[data-editor-panel] .cm-content')].some((c) => c.textContent.startsWith(arguments[0]))",
    text,
  );
}

/** Moves the pointer to the title bar's empty middle, so no tooltip shows. */
async function restPointer(app) {
  const x = await app.session.execute(
    `const x = Math.round(window.innerWidth / 2);
     const under = document.elementFromPoint(x, 4);
     if (under?.closest('[data-tooltip]')) throw new Error('the title bar has a labelled element at its middle: ' + under.outerHTML.slice(0, 120));
     return x;`,
  );
  await app.session.cmd('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', x, y: 4, origin: 'viewport' }] }],
  });
  await app.session.cmd('DELETE', '/actions');
}

/** Drags the splitter between the list and the panels by dx pixels. */
async function dragSplitter(app, dx) {
  const [x, y] = await app.session.execute(
    "const r = document.querySelector('[data-testid=splitter]').getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];",
  );
  const move = (px) => ({ type: 'pointerMove', x: px, y, origin: 'viewport', duration: 50 });
  await app.session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [move(x), { type: 'pointerDown', button: 0 }, move(x + Math.round(dx / 2)), move(x + dx), { type: 'pointerUp', button: 0 }],
      },
    ],
  });
  await app.session.cmd('DELETE', '/actions');
  // The list keeps its least width, so the splitter may stop short of the pointer.
  await settled(app);
}

/** The suffix of the run's files: none for English, "-ru" for Russian. */
let suffix = '';

async function shot(app, name) {
  // The pointer left the last clicked control, so its tooltip goes.
  await restPointer(app);
  await app.session.waitFor("return document.querySelector('[role=tooltip]') === null");
  await settled(app);
  const png = await app.session.cmd('GET', '/screenshot');
  const file = path.join(outDir, `${name}${suffix}.png`);
  writeFileSync(file, Buffer.from(png, 'base64'));
  console.log(`wrote ${file}`);
}

async function setSize(app, width, height) {
  await app.session.setRect({ width, height });
  await settleOn(app, 'return window.innerWidth === arguments[0] && window.innerHeight === arguments[1]', width, height);
}

/** Closes every panel of the zone. */
async function closePanels(app) {
  const count = "return document.querySelectorAll('[data-editor-panel], [data-drawing-panel], [data-empty-panel]').length";
  for (let i = 0; i < 10; i += 1) {
    const before = await app.session.execute(count);
    const closed = await app.session.execute(
      "const b = document.querySelector('[data-testid=panel-action-close]') ?? document.querySelector('[data-empty-panel] button[aria-label]:last-of-type'); if (!b) return false; b.click(); return true;",
    );
    if (!closed) return;
    await settleOn(app, `${count} < arguments[0]`, before);
  }
}

/** Whether this run has dragged the splitter already. */
let splitterMoved = false;

async function scenes(app, scheme, notes) {
  await setLook(app, scheme);
  await closePanels(app);
  await setSize(app, 1280, 800);
  await openListed(app, notes[0]);
  await app.session.execute('document.activeElement && document.activeElement.blur()');
  await shot(app, `workspace-${scheme}`);

  // Two panels side by side, the splitter moved to give them room.
  await setSize(app, 1600, 900);
  await click(app.session, '[data-testid=panel-action-split]');
  await settleOn(app, "return document.querySelector('[data-empty-panel]') !== null");
  await openListed(app, notes[1]);
  // The zone keeps the width it is given, so one drag a run is enough.
  if (!splitterMoved) await dragSplitter(app, -260);
  splitterMoved = true;
  await app.session.execute('document.activeElement && document.activeElement.blur()');
  await shot(app, `two-panels-${scheme}`);

  // A narrow window: the list, with the shelf of the open panels.
  await setSize(app, 720, 760);
  await click(app.session, '[data-nav-item=notes]');
  await shot(app, `narrow-${scheme}`);
}

/** A note in a window of its own (windows switched on in the settings). */
async function noteWindow(app, scheme, title) {
  await setLook(app, scheme);
  await app.session.execute(
    "localStorage.setItem('kelpa:windows-enabled', 'true'); window.dispatchEvent(new CustomEvent('kelpa:windows-enabled-change'));",
  );
  await setSize(app, 1280, 800);
  await closePanels(app);
  await openListed(app, title);
  const main = await app.session.windowHandle();
  await click(app.session, '[data-testid=panel-action-openInWindow]');
  const other = await waitUntil(async () => (await app.session.windowHandles()).find((h) => h !== main), 'the note window');
  await app.session.switchTo(other);
  await settleOn(app, "return document.documentElement.dataset.kelpaBoot === 'ready' && document.querySelector('.cm-content') !== null");
  await shot(app, `note-window-${scheme}`);
  await app.session.switchTo(main);
}

/** The Tasks page with a few tasks, the last one done. */
async function tasksPage(app, scheme, tasks) {
  await setLook(app, scheme);
  await setSize(app, 1280, 800);
  await closePanels(app);
  await click(app.session, '[data-nav-item=tasks]');
  await app.session.waitFor("return document.querySelector('[data-testid=tasks-page]') !== null");
  if (tasks.length > 0) {
    for (const text of tasks) {
      await click(app.session, '[data-task-create-input]');
      await type(app.session, `${text}\n`);
      await settleOn(app, "return [...document.querySelectorAll('[data-task-id]')].some((r) => r.textContent.includes(arguments[0]))", text);
    }
    await app.session.execute(
      "[...document.querySelectorAll('[data-task-id]')].find((r) => r.textContent.includes(arguments[0]))?.querySelector('[data-task-done-toggle]')?.click()",
      tasks[tasks.length - 1],
    );
    // The done click commits after its delay; the task then shows done or leaves the open ones.
    await settleOn(
      app,
      "return ![...document.querySelectorAll('[data-task-id]:not(.taskRowChecked)')].some((r) => r.textContent.includes(arguments[0]))",
      tasks[tasks.length - 1],
    );
  }
  await app.session.execute('document.activeElement && document.activeElement.blur()');
  await shot(app, `tasks-${scheme}`);
}

/** A sidebar sub-page: the settings (through the profile) or a section's management page. */
async function sidebarPage(app, scheme, name, tags = []) {
  await setLook(app, scheme);
  await setSize(app, 1280, 800);
  await click(app.session, '[data-nav-item=notes]');
  if (name === 'settings') {
    await click(app.session, '.sidebarProfile');
    await click(app.session, '[data-testid=profile-open-settings]');
  } else {
    await click(app.session, `[data-sidebar-section=${name}] [data-section-all]`);
  }
  await settleOn(app, 'return document.querySelector(arguments[0]) !== null', name === 'settings' ? '[data-settings-item]' : '[data-tag-create-input]');
  if (name === 'tags') {
    for (const tag of tags) {
      await click(app.session, '[data-tag-create-input]');
      await type(app.session, `${tag}\n`);
      await settleOn(app, 'return document.querySelector(`[data-tag-name="${CSS.escape(arguments[0])}"]`) !== null', tag);
    }
    await app.session.execute('document.activeElement && document.activeElement.blur()');
  }
  await shot(app, `${name}-${scheme}`);
  await click(app.session, '[data-testid=sidebar-back]');
}

/** Drags with the mouse between two points of the viewport, in a few steps. */
async function dragPointer(app, from, to) {
  const move = ([x, y]) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 40 });
  const mid = [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2];
  await app.session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [move(from), { type: 'pointerDown', button: 0 }, move(mid), move(to), { type: 'pointerUp', button: 0 }],
      },
    ],
  });
  await app.session.cmd('DELETE', '/actions');
}

/** Presses Ctrl with a key. */
async function ctrlKey(app, key) {
  const ctrl = '\uE009';
  const actions = [
    { type: 'keyDown', value: ctrl },
    { type: 'keyDown', value: key },
    { type: 'keyUp', value: key },
    { type: 'keyUp', value: ctrl },
  ];
  await app.session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await app.session.cmd('DELETE', '/actions');
}

/** Fractions of the open drawing's canvas as viewport points. */
async function canvasPoints(app, id, points) {
  return app.session.execute(
    `const r = document.querySelector('[data-drawing-panel="' + arguments[0] + '"] svg[data-tool]').getBoundingClientRect();
     return arguments[1].map(([fx, fy]) => [r.left + r.width * fx, r.top + r.height * fy]);`,
    id,
    points,
  );
}

/** "+" in the drawings place, then shapes drawn with the tools and saved with Ctrl+S. */
async function sketch(app, shapes) {
  const before = await app.session.execute("return [...document.querySelectorAll('[data-drawing-panel]')].map((p) => p.dataset.drawingPanel)");
  await click(app.session, '[data-testid=new-drawing]');
  await app.session.waitFor(
    "return [...document.querySelectorAll('[data-drawing-panel][data-drawing-mode=edit]')].some((p) => !arguments[0].includes(p.dataset.drawingPanel))",
    { args: [before] },
  );
  const id = await app.session.execute(
    "return [...document.querySelectorAll('[data-drawing-panel]')].map((p) => p.dataset.drawingPanel).find((i) => !arguments[0].includes(i))",
    before,
  );
  const canvas = `[data-drawing-panel="${id}"] svg[data-tool]`;
  await settleOn(app, 'const r = document.querySelector(arguments[0])?.getBoundingClientRect(); return r !== undefined && r.width > 0 && r.height > 0', canvas);
  for (const [tool, from, to] of shapes) {
    await click(app.session, `[data-drawing-panel="${id}"] [data-drawing-tool=${tool}] button`);
    await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.tool === arguments[1]', { args: [canvas, tool] });
    const drawn = `return document.querySelector(arguments[0]).querySelectorAll('*').length`;
    const before = await app.session.execute(drawn, canvas);
    const [a, b] = await canvasPoints(app, id, [from, to]);
    await dragPointer(app, a, b);
    await app.session.waitFor(`${drawn} > arguments[1]`, { args: [canvas, before] });
  }
  await ctrlKey(app, 's');
  await settleOn(app, 'return document.querySelector(arguments[0])?.dataset.drawingDirty === undefined', `[data-drawing-panel="${id}"]`);
  return id;
}

/** The drawings place: a few sketches in the gallery, the last one open in edit mode. */
async function drawingsPlace(app, scheme, seed) {
  await setLook(app, scheme);
  await setSize(app, 1400, 860);
  await closePanels(app);
  await click(app.session, '[data-nav-item=drawings]');
  await app.session.waitFor("return document.querySelector('[data-drawings-gallery]') !== null");
  if (seed) {
    await sketch(app, [
      ['rect', [0.1, 0.15], [0.45, 0.55]],
      ['ellipse', [0.55, 0.2], [0.9, 0.6]],
    ]);
    await sketch(app, [
      ['arrow', [0.15, 0.8], [0.6, 0.3]],
      ['rect', [0.6, 0.1], [0.9, 0.4]],
    ]);
    await sketch(app, [
      ['ellipse', [0.2, 0.2], [0.5, 0.7]],
      ['line', [0.55, 0.75], [0.9, 0.2]],
      ['rect', [0.1, 0.8], [0.35, 0.95]],
    ]);
  } else {
    await click(app.session, '[data-drawing-card]');
    await click(app.session, '[data-drawing-panel] [data-drawing-mode=edit]');
    await app.session.waitFor("return document.querySelector('[data-drawing-panel][data-drawing-mode=edit]') !== null");
  }
  await app.session.execute('document.activeElement && document.activeElement.blur()');
  await shot(app, `drawings-${scheme}`);
}

/** Tabs switched on in the settings; the notes written next open as tabs of one strip. */
async function tabStrip(app, scheme, notes) {
  await setLook(app, scheme);
  await setSize(app, 1280, 800);
  await closePanels(app);
  await click(app.session, '[data-nav-item=notes]');
  await click(app.session, '.sidebarProfile');
  await click(app.session, '[data-testid=profile-open-settings]');
  await click(app.session, '[data-settings-item="tabs-enabled"] input[type="checkbox"]');
  await settleOn(app, 'return document.querySelector(arguments[0])?.checked === true', '[data-settings-item="tabs-enabled"] input[type="checkbox"]');
  await click(app.session, '[data-testid=sidebar-back]');
  for (const [title, body] of notes) await newNote(app, title, body);
  await app.session.execute('document.activeElement && document.activeElement.blur()');
  await shot(app, `tabs-${scheme}`);
}

async function run(lang, texts) {
  language = lang;
  suffix = texts.suffix;
  splitterMoved = false;
  const app = await App.start({ env: SCREENSHOT_ENV });
  try {
    await waitForWorkspace(app);
    await setSize(app, 1280, 800);
    await setLook(app, 'light');
    await shot(app, 'first-start-light');
    for (const [title, body] of texts.notes) await newNote(app, title, body);
    await scenes(app, 'light', texts.opened.light);
    await scenes(app, 'dark', texts.opened.dark);
    await tasksPage(app, 'light', texts.tasks);
    await tasksPage(app, 'dark', []);
    await sidebarPage(app, 'light', 'settings');
    await sidebarPage(app, 'dark', 'tags', texts.tags);
    await noteWindow(app, 'light', texts.windowNote);
    await drawingsPlace(app, 'light', true);
    await drawingsPlace(app, 'dark', false);
    await tabStrip(app, 'light', texts.tabNotes);
  } finally {
    await app.stop();
    app.cleanup();
  }
}

await run('en', ENGLISH);
await run('ru', RUSSIAN);
