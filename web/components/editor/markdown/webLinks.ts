// Web links in the markdown tree: an `Autolink`, `Link` or `URL` whose address starts with
// http:// or https://, never inside an image.

import { syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';
import type { SyntaxNode } from '@lezer/common';

export interface WebLinkRange {
  readonly from: number;
  readonly to: number;
  readonly url: string;
}

const WEB_ADDRESS = /^https?:\/\//i;

/** The address of a link node: its own text for a bare `URL`, else its `URL` child. */
function addressOf(state: EditorState, node: SyntaxNode): string | null {
  if (node.name === 'URL') return state.sliceDoc(node.from, node.to);
  const url = node.getChild('URL');
  return url === null ? null : state.sliceDoc(url.from, url.to);
}

/** The web link that holds the character at `pos`, or null. */
export function webLinkAt(state: EditorState, pos: number): WebLinkRange | null {
  let node: SyntaxNode | null = syntaxTree(state).resolveInner(pos, 1);
  let link: SyntaxNode | null = null;
  for (; node !== null; node = node.parent) {
    if (node.name === 'Image') return null;
    if (link === null && (node.name === 'URL' || node.name === 'Link' || node.name === 'Autolink')) link = node;
    else if (link !== null && link.name === 'URL' && (node.name === 'Link' || node.name === 'Autolink')) link = node;
  }
  if (link === null || pos < link.from || pos >= link.to) return null;
  const url = addressOf(state, link);
  return url !== null && WEB_ADDRESS.test(url) ? { from: link.from, to: link.to, url } : null;
}
