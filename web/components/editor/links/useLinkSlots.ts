import { useEffect, useRef, type RefObject } from 'react';
import type { EditorView } from '@codemirror/view';
import type { Language } from '../../../domain/notes-place';
import type { EditorExtensionSlots } from '../buildEditorExtensions';
import { completionAcceptKeys, editorCompletion } from './editorCompletion';
import { linkDataRefresh, type LinkData } from './linkData';
import type { LinkActivation } from './linkActivation';
import { wikiLinkExtension } from './wikiLinkExtension';

export interface LinkSlotInputs {
  readonly linkData: LinkData;
  readonly activate: (activation: LinkActivation) => void;
  readonly openExternal: (url: string) => void;
  readonly applyTag: (tagId: string) => void;
  readonly createTag: (name: string) => void;
  readonly pickHomonym: (title: string, noteId: string) => void;
  readonly createTask: (text: string) => void;
  readonly tasksEnabled: boolean;
  readonly createTaskLabel: string;
  readonly createTagLabel: string;
  readonly language: Language;
}

/**
 * The completion and wiki-link slots of the editor, built once per panel. Their data and
 * callbacks are read through a reference refreshed on every render; a change of the link data is
 * told to the editor by one refresh effect, so the editor is never rebuilt.
 */
export function useLinkSlots(inputs: LinkSlotInputs, view: RefObject<{ readonly view: EditorView | null } | null>): EditorExtensionSlots {
  const live = useRef(inputs);
  live.current = inputs;
  const slots = useRef<EditorExtensionSlots | null>(null);
  if (slots.current === null) {
    slots.current = {
      completionAccept: completionAcceptKeys,
      completionAndLinks: [
        editorCompletion({
          data: () => live.current.linkData,
          applyTag: (id) => live.current.applyTag(id),
          pickHomonym: (title, id) => live.current.pickHomonym(title, id),
          createTask: (text) => live.current.createTask(text),
          tasksEnabled: () => live.current.tasksEnabled,
          createTag: (name) => live.current.createTag(name),
          createTaskLabel: () => live.current.createTaskLabel,
          createTagLabel: () => live.current.createTagLabel,
          language: () => live.current.language,
        }),
        wikiLinkExtension(
          () => live.current.linkData,
          () => ({ activate: live.current.activate, openExternal: live.current.openExternal }),
        ),
      ],
    };
  }

  const { noteTitles, tags, linkTargets } = inputs.linkData;
  useEffect(() => {
    view.current?.view?.dispatch({ effects: linkDataRefresh.of(null) });
  }, [noteTitles, tags, linkTargets, view]);

  return slots.current;
}
