// How the probe reads the drawing toolbars: which part of the page a control belongs to (its
// panel scope), where a control stands among its kind, and the toolbar state of a scope as one
// line of text. Controls are recognised by their class names alone.

/** The class names of the toolbar parts and controls the probe recognises. */
export interface ProbeClasses {
  readonly strip: string;
  readonly groupRow: string;
  readonly tool: string;
  readonly toolActive: string;
  readonly swatch: string;
  readonly swatchActive: string;
  readonly size: string;
  readonly sizeActive: string;
}

export type PanelScope = Element | Document;

type ControlKind = 'tool' | 'swatch' | 'size';
const CONTROL_KINDS: readonly ControlKind[] = ['tool', 'swatch', 'size'];

// The class names are our own plain identifiers, so they need no escaping.
const selector = (className: string) => `.${className}`;

function controlClass(classes: ProbeClasses, kind: ControlKind): string {
  return kind === 'tool' ? classes.tool : kind === 'swatch' ? classes.swatch : classes.size;
}

function activeClass(classes: ProbeClasses, kind: ControlKind): string {
  return kind === 'tool' ? classes.toolActive : kind === 'swatch' ? classes.swatchActive : classes.sizeActive;
}

/**
 * The parent of the nearest enclosing strip or group row; without one, the nearest ancestor that
 * contains a strip; without that, the whole document.
 */
export function panelScope(element: Element, classes: ProbeClasses): PanelScope {
  const doc = element.ownerDocument;
  const part = element.closest(`${selector(classes.strip)}, ${selector(classes.groupRow)}`);
  if (part !== null) return part.parentElement ?? doc;
  for (let node = element.parentElement; node !== null; node = node.parentElement) {
    if (node.querySelector(selector(classes.strip)) !== null) return node;
  }
  return doc;
}

/** "tool#2", "swatch#0", "size#1" for a toolbar control, else its aria-label; null outside a button. */
export function segmentOf(element: Element, classes: ProbeClasses): string | null {
  const button = element.closest('button');
  if (button === null) return null;
  for (const kind of CONTROL_KINDS) {
    const className = controlClass(classes, kind);
    if (!button.classList.contains(className)) continue;
    const controls = [...panelScope(button, classes).querySelectorAll(selector(className))];
    return `${kind}#${controls.indexOf(button)}`;
  }
  return button.getAttribute('aria-label');
}

/** The position of the first active control of a kind in the scope; -1 when none is, -2 when there are none. */
function activePosition(scope: PanelScope, classes: ProbeClasses, kind: ControlKind): number {
  const controls = [...scope.querySelectorAll(selector(controlClass(classes, kind)))];
  if (controls.length === 0) return -2;
  return controls.findIndex((control) => control.classList.contains(activeClass(classes, kind)));
}

/** "tool=i swatch=i size=i pressed=p edit=c rows=r islands=k" over the scope. */
export function toolbarSummary(scope: PanelScope, classes: ProbeClasses): string {
  const doc = scope instanceof Document ? scope : scope.ownerDocument;
  const pressed = scope.querySelector('button[aria-pressed]')?.getAttribute('aria-pressed') ?? '-';
  const editRadio = scope.querySelector('input[type="radio"][value="edit"]');
  const edit = editRadio instanceof HTMLInputElement ? String(editRadio.checked) : '-';
  const rows = scope.querySelectorAll(selector(classes.groupRow)).length;
  const islands = doc.querySelectorAll(selector(classes.strip)).length;
  const [tool, swatch, size] = CONTROL_KINDS.map((kind) => activePosition(scope, classes, kind));
  return `tool=${tool} swatch=${swatch} size=${size} pressed=${pressed} edit=${edit} rows=${rows} islands=${islands}`;
}
