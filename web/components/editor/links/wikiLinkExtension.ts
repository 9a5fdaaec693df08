// Wiki links in the editor: their marks, and following a link (or a web address) on a press of
// the main button.

import { type Extension, Prec } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { webLinkAt } from '../markdown/webLinks';
import { charAtPointer } from '../markdown/pointerHit';
import type { LinkDataSource } from './linkData';
import { clickOf, type LinkActivation } from './linkActivation';
import { linkDataSource, queryLinkAtChar, wikiLinkField } from './wikiLinkField';

export interface WikiLinkCallbacks {
  readonly activate: (activation: LinkActivation) => void;
  readonly openExternal: (url: string) => void;
}

export function wikiLinkExtension(data: LinkDataSource, callbacks: () => WikiLinkCallbacks): Extension {
  return [
    linkDataSource.of(data),
    wikiLinkField,
    Prec.high(
      EditorView.domEventHandlers({
        mousedown(event, view) {
          if (event.button !== 0) return false;
          const char = charAtPointer(view, event.clientX, event.clientY);
          if (char === null) return false;
          const link = queryLinkAtChar(view.state, char);
          const click = clickOf(event);
          if (link !== null) {
            event.preventDefault();
            if (link.targetNoteId !== null) callbacks().activate({ kind: 'resolved', noteId: link.targetNoteId, click });
            else callbacks().activate({ kind: 'unresolved', targetTitleRaw: link.raw, click });
            return true;
          }
          const web = webLinkAt(view.state, char);
          if (web === null) return false;
          event.preventDefault();
          callbacks().openExternal(web.url);
          return true;
        },
      }),
    ),
  ];
}
