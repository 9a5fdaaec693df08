// The shell's layout measures as CSS custom properties of the document.

import { isAndroid } from '../../platform/runtime';

export function applyLayoutVariables(doc: Document = document): void {
  const root = doc.documentElement;
  const android = isAndroid();
  const values: Record<string, string> = {
    '--kelpa-sidebar-full-width': '255px',
    '--kelpa-sidebar-rail-width': android ? '80px' : '48px',
    '--kelpa-list-min-width': '398px',
    '--kelpa-editor-min-width': '320px',
    '--kelpa-shell-padding': '12px',
    '--kelpa-gap': '12px',
    '--kelpa-tab-strip-height': '48px',
  };
  for (const [name, value] of Object.entries(values)) root.style.setProperty(name, value);
  if (android) root.dataset['platform'] = 'android';
}
