import { completionStatus } from '@codemirror/autocomplete';
import { openSearchPanel } from '@codemirror/search';
import { Annotation, EditorState, type Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { forwardRef, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { buildEditorExtensions, createEditorCompartments, type EditorExtensionSlots } from './buildEditorExtensions';
import { editorFindPhrases } from './editorFindPhrases';
import { claimHeldKeys, heldKeysHandedTo, noteTakesNoKeys, onHeldKeysHandedOver, receiveKeysTypedBeforePress } from '../kit/heldKeys';
import { typeBehind } from './typeBehind';
import { typeHeldKeys } from './typeHeldKeys';
import { EditorOverlays, type ContextMenuLinks, type EditorOverlaysHandle } from './formatting';
import { calloutDisplayNames, calloutDisplayNamesOf } from './markdown';
import { placeholderTexts } from './titlePlaceholder';
import type { NoteText } from '../../stores/notes-store';

/** Marks a replacement of the whole document made by the panel itself: it queues no save. */
const programmatic = Annotation.define<boolean>();

export interface NoteEditorHandle {
  /** Opens (or focuses) the find panel when the editor is visible and has focus or already shows it. */
  openFind(): boolean;
  /** Opens the editor's context menu at a viewport point (a touch long press on a link). */
  openContextMenu?(x: number, y: number): void;
  readonly view: EditorView | null;
}

export interface NoteEditorHostProps {
  readonly noteId: string;
  /** The note's whole text once known; null while the editor waits for it. */
  readonly content: string | null;
  readonly readOnly: boolean;
  readonly visible: boolean;
  /** The note's text after a change by the user, as the editor's document (a string on demand). */
  readonly onChange: (noteId: string, content: NoteText) => void;
  readonly onBlur: (noteId: string) => void;
  readonly slots?: EditorExtensionSlots;
  /** The link section and the stale-link repair of the context menu. */
  readonly contextMenuLinks?: ContextMenuLinks | null;
}

function readOnlyExtension(readOnly: boolean): Extension {
  return [EditorState.readOnly.of(readOnly), EditorView.editable.of(!readOnly)];
}

/**
 * The CodeMirror view of one note. The view is built once per panel; a note's text is put in once
 * it is known (a replacement that saves nothing), every change of the user is handed on, and
 * leaving the editor hands on a blur so the pending save is written.
 */
export const NoteEditorHost = forwardRef<NoteEditorHandle, NoteEditorHostProps>(function NoteEditorHost(
  { noteId, content, readOnly, visible, onChange, onBlur, slots, contextMenuLinks = null },
  ref,
) {
  const { t, i18n } = useTranslation();
  const hostRef = useRef<HTMLDivElement | null>(null);
  const viewRef = useRef<EditorView | null>(null);
  const compartments = useRef(createEditorCompartments()).current;
  const extensionsRef = useRef<Extension[] | null>(null);
  const live = useRef({ noteId, onChange, onBlur, readOnly, visible, t });
  live.current = { noteId, onChange, onBlur, readOnly, visible, t };
  const appliedFor = useRef<string | null>(null);
  /** The note the editor showed before the current one, as it was when the editor turned from it. */
  const leftBehind = useRef<{ readonly noteId: string; readonly state: EditorState } | null>(null);
  /** On while keys are typed into a note left behind: the listeners below take no change then. */
  const typingBehind = useRef(false);
  const pendingFocus = useRef(false);
  const [overlayView, setOverlayView] = useState<EditorView | null>(null);
  const overlays = useRef<EditorOverlaysHandle | null>(null);

  const currentConfig = () => [
    compartments.readOnly.reconfigure(readOnlyExtension(live.current.readOnly || appliedFor.current !== live.current.noteId)),
    compartments.placeholderTexts.reconfigure(
      placeholderTexts.of({ title: live.current.t('editor.titlePlaceholder'), body: live.current.t('editor.bodyPlaceholderHint') }),
    ),
    compartments.findPhrases.reconfigure(editorFindPhrases(live.current.t)),
    compartments.calloutNames.reconfigure(calloutDisplayNames.of(calloutDisplayNamesOf(live.current.t))),
  ];

  // The view, once per panel.
  useLayoutEffect(() => {
    const host = hostRef.current;
    if (host === null) return;
    // Read in the view's measure phase with its own reads: read at each change, the scroller's height
    // laid the page out once more before the frame.
    const scrollableMeasure = {
      key: host,
      read: (view: EditorView) => view.scrollDOM.scrollHeight > view.scrollDOM.clientHeight + 1,
      write: (scrollable: boolean) => {
        const value = scrollable ? 'true' : 'false';
        if (host.getAttribute('data-note-scrollable') !== value) host.setAttribute('data-note-scrollable', value);
      },
    };
    const markScrollable = (view: EditorView) => view.requestMeasure(scrollableMeasure);
    const panel = [
      EditorView.updateListener.of((update) => {
        if (typingBehind.current) return;
        if (update.docChanged && !update.transactions.some((tr) => tr.annotation(programmatic))) {
          live.current.onChange(live.current.noteId, update.state.doc);
        }
        if (update.geometryChanged || update.docChanged) markScrollable(update.view);
        if (update.selectionSet || update.focusChanged) overlays.current?.selectionChanged();
      }),
      EditorView.domEventHandlers({
        blur: () => {
          live.current.onBlur(live.current.noteId);
          return false;
        },
      }),
    ];
    extensionsRef.current = buildEditorExtensions({
      compartments,
      readOnly: readOnlyExtension(true),
      placeholderTexts: placeholderTexts.of({ title: '', body: '' }),
      findPhrases: [],
      panel,
      ...(slots === undefined ? {} : { slots }),
    });
    // A fresh view holds no note yet (a remount creates the view anew).
    appliedFor.current = null;
    const view = new EditorView({ parent: host, state: EditorState.create({ doc: '', extensions: extensionsRef.current }) });
    viewRef.current = view;
    setOverlayView(view);
    view.dispatch({ effects: currentConfig() });
    markScrollable(view);
    return () => {
      view.destroy();
      viewRef.current = null;
      setOverlayView(null);
    };
    // The view lives as long as the panel; later values reach it through `live` and the compartments.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The note's text, once it is known for this note.
  useLayoutEffect(() => {
    const view = viewRef.current;
    const extensions = extensionsRef.current;
    if (view === null || extensions === null) return;
    if (appliedFor.current === noteId) return;
    if (appliedFor.current !== null) leftBehind.current = { noteId: appliedFor.current, state: view.state };
    if (content === null) {
      if (appliedFor.current !== null) {
        appliedFor.current = null;
        view.setState(EditorState.create({ doc: '', extensions }));
        view.dispatch({ effects: currentConfig() });
      }
      return;
    }
    appliedFor.current = noteId;
    if (view.state.doc.toString() !== content) {
      view.setState(EditorState.create({ doc: content, extensions, selection: content === '\n' ? { anchor: 0 } : undefined }));
    }
    view.dispatch({ effects: currentConfig(), annotations: programmatic.of(true) });
    if (content === '\n') pendingFocus.current = true;
    else noteTakesNoKeys(noteId);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [noteId, content]);

  // Read-only state and the texts of the current language.
  useEffect(() => {
    viewRef.current?.dispatch({ effects: currentConfig() });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [readOnly, i18n.language]);

  // A new note takes the focus, caret on the empty title line, as soon as its panel is shown;
  // what was typed since "New note" was pressed goes in first (a read-only note only ends the hold).
  useEffect(() => {
    const view = viewRef.current;
    if (!visible || view === null) return;
    view.requestMeasure();
    if (!pendingFocus.current || appliedFor.current !== noteId) return;
    pendingFocus.current = false;
    view.focus();
    view.dispatch({ selection: { anchor: 0 } });
    const held = claimHeldKeys();
    if (!live.current.readOnly) typeHeldKeys(view, held);
  });

  // Keys typed here just before a press of "New note" that reach the page after it go into the
  // note they were typed in: into this editor while it shows that note, else into the note as the
  // editor left it (saved as the editor would have saved it).
  useEffect(
    () =>
      receiveKeysTypedBeforePress((element) => {
        const view = viewRef.current;
        const shown = appliedFor.current;
        if (view === null || shown === null || !view.contentDOM.contains(element)) return null;
        return (key) => {
          if (viewRef.current !== view) return false;
          if (appliedFor.current === shown) {
            if (live.current.readOnly) return false;
            typeHeldKeys(view, [key]);
            return true;
          }
          const behind = leftBehind.current;
          if (behind === null || behind.noteId !== shown || behind.state.readOnly) return false;
          const state = typeBehind(behind.state, [key], typingBehind);
          leftBehind.current = { noteId: shown, state };
          live.current.onChange(shown, state.doc.toString());
          live.current.onBlur(shown);
          return true;
        };
      }),
    [],
  );

  // The panel that had the focus closed and this editor's note is the one to take it: the editor
  // takes the focus where its caret was, and the keys typed since the close go in first.
  useEffect(() => {
    const take = () => {
      const view = viewRef.current;
      const { noteId: shown, visible: isShown, readOnly: locked } = live.current;
      if (view === null || !isShown || appliedFor.current !== shown || !heldKeysHandedTo(shown)) return;
      view.focus();
      const held = claimHeldKeys();
      if (!locked) typeHeldKeys(view, held);
    };
    take();
    return onHeldKeysHandedOver(take);
  });

  // Escape in the editor (not in its find fields, not while completing) leaves the editor.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const view = viewRef.current;
      if (event.key !== 'Escape' || view === null || !view.hasFocus) return;
      const target = event.target;
      if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
      if (completionStatus(view.state) !== null) return;
      // With the formatting bar open, Escape closes the bar and the editor keeps the focus.
      if (overlays.current?.barShown() === true) return;
      view.contentDOM.blur();
      event.stopPropagation();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);

  useImperativeHandle(
    ref,
    () => ({
      get view() {
        return viewRef.current;
      },
      openFind() {
        const view = viewRef.current;
        // A shown editor opens its find whether or not it holds the focus: Ctrl+F pressed in the
        // list with a note on screen searches the note.
        if (!live.current.visible || view === null) return false;
        return openSearchPanel(view);
      },
      openContextMenu(x: number, y: number) {
        overlays.current?.openContextMenu(x, y);
      },
    }),
    [],
  );

  return (
    <>
      <div ref={hostRef} className="noteEditorHost" data-note-scrollable="false" />
      <EditorOverlays view={overlayView} readOnly={readOnly} links={contextMenuLinks} handleRef={overlays} />
    </>
  );
});
