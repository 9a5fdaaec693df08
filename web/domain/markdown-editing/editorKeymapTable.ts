// The editor's shortcut table and its accelerators: the key bindings of the formatting commands,
// written the way the system-wide hotkey settings write accelerators, so those settings can warn
// when a system-wide shortcut would shadow an editor command.

export type InlineCommand = 'bold' | 'italic' | 'strike' | 'inlineCode' | 'highlight' | 'comment';
export type LineCommand = 'h1' | 'h2' | 'h3' | 'h4' | 'bullet' | 'numbered' | 'task' | 'toggleTask' | 'blockquote';
export type InsertCommand = 'hr' | 'insertHorizontalRule' | 'insertTable' | 'insertCode' | 'insertCallout';
export type EditorCommand = InlineCommand | LineCommand | InsertCommand;

export const INLINE_COMMANDS: readonly InlineCommand[] = ['bold', 'italic', 'strike', 'inlineCode', 'highlight', 'comment'];
const LINE_COMMANDS: readonly LineCommand[] = ['h1', 'h2', 'h3', 'h4', 'bullet', 'numbered', 'task', 'toggleTask', 'blockquote'];
export const INSERT_COMMANDS: readonly InsertCommand[] = ['hr', 'insertHorizontalRule', 'insertTable', 'insertCode', 'insertCallout'];

export function isEditorCommand(name: string): name is EditorCommand {
  return (
    (INLINE_COMMANDS as readonly string[]).includes(name) ||
    (LINE_COMMANDS as readonly string[]).includes(name) ||
    (INSERT_COMMANDS as readonly string[]).includes(name)
  );
}

export interface EditorShortcut {
  /** The key in CodeMirror's notation; `Mod` is Ctrl, Cmd on macOS. */
  readonly key: string;
  readonly command: EditorCommand;
  /** Text key of the command's label. */
  readonly label: string;
}

export const editorKeymapTable: readonly EditorShortcut[] = [
  { key: 'Mod-b', command: 'bold', label: 'editorFormat.bold' },
  { key: 'Mod-i', command: 'italic', label: 'editorFormat.italic' },
  { key: 'Mod-Shift-s', command: 'strike', label: 'editorFormat.strikethrough' },
  { key: 'Mod-e', command: 'inlineCode', label: 'editorFormat.inlineCode' },
  { key: 'Mod-Shift-1', command: 'h1', label: 'editorFormat.h1' },
  { key: 'Mod-Shift-2', command: 'h2', label: 'editorFormat.h2' },
  { key: 'Mod-Shift-3', command: 'h3', label: 'editorFormat.h3' },
  { key: 'Mod-Shift-4', command: 'h4', label: 'editorFormat.h4' },
  { key: 'Mod-Shift-8', command: 'bullet', label: 'editorFormat.bulletList' },
  { key: 'Mod-Shift-7', command: 'numbered', label: 'editorFormat.numberedList' },
  { key: 'Mod-Shift-9', command: 'task', label: 'editorFormat.taskList' },
  { key: 'Mod-Shift-q', command: 'blockquote', label: 'editorFormat.blockquote' },
  { key: 'Mod-Shift--', command: 'hr', label: 'editorInsert.horizontalRule' },
  { key: 'Mod-Enter', command: 'toggleTask', label: 'editorFormat.toggleTask' },
];

const MODIFIER_ORDER = ['Control', 'Alt', 'Shift', 'Super'] as const;
const isMac = (platform: string) => platform.toLowerCase().startsWith('mac');

/**
 * The accelerator of an editor key (`Mod-Shift-1` → `Control+Shift+Digit1`, `Super` for `Mod` on
 * macOS), or null when its last part is not one ASCII letter or digit.
 */
export function editorShortcutAccelerator(key: string, platform: string): string | null {
  const parts = key.split('-');
  const last = parts.pop() ?? '';
  if (!/^[A-Za-z0-9]$/.test(last)) return null;
  const modifiers = new Set<string>();
  for (const part of parts) {
    if (part === 'Mod') modifiers.add(isMac(platform) ? 'Super' : 'Control');
    else if ((MODIFIER_ORDER as readonly string[]).includes(part)) modifiers.add(part);
  }
  const code = /[0-9]/.test(last) ? `Digit${last}` : `Key${last.toUpperCase()}`;
  return [...MODIFIER_ORDER.filter((m) => modifiers.has(m)), code].join('+');
}

/** The table entry whose accelerator is `accelerator` on `platform`, or null. */
export function editorShortcutFor(accelerator: string, platform: string): EditorShortcut | null {
  return editorKeymapTable.find((entry) => editorShortcutAccelerator(entry.key, platform) === accelerator) ?? null;
}
