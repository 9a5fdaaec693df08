import { ActionIcon, Divider, Menu, Portal } from '@mantine/core';
import type { EditorView } from '@codemirror/view';
import { useEffect, useImperativeHandle, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../../platform/theme';
import { applyEditorCommand } from './applyEditorCommand';
import { formattingBarBounds, formattingBarPosition, visibleSelectionBox } from './formattingBarPosition';
import './formatting.css';

/** Below this editor width the four heading buttons fold into one menu. */
const NARROW_EDITOR_PX = 487;

export interface FormattingBarHandle {
  /** Places the bar again on the next animation frame. */
  refresh(): void;
}

export interface EditorFormattingBarProps {
  readonly view: EditorView;
  readonly onClose: () => void;
  readonly refreshRef?: Ref<FormattingBarHandle>;
}

const INLINE_BUTTONS = [
  { command: 'bold', text: 'B', label: 'editorFormat.bold', style: { fontWeight: 800 } },
  { command: 'italic', text: 'I', label: 'editorFormat.italic', style: { fontStyle: 'italic' } },
  { command: 'strike', text: 'S', label: 'editorFormat.strikethrough', style: { textDecoration: 'line-through' } },
  { command: 'inlineCode', text: '`', label: 'editorFormat.inlineCode', style: { fontFamily: 'monospace' } },
  { command: 'highlight', text: '==', label: 'editorFormat.highlight', style: {} },
  { command: 'comment', text: '%%', label: 'editorFormat.comment', style: {} },
] as const;

const HEADINGS = ['h1', 'h2', 'h3', 'h4'] as const;
const LISTS = [
  { command: 'bullet', label: 'editorFormat.bulletList', icon: 0xe241 },
  { command: 'numbered', label: 'editorFormat.numberedList', icon: 0xe242 },
  { command: 'task', label: 'editorFormat.taskList', icon: 0xe6b1 },
] as const;

const inMenu = (target: EventTarget | null) => target instanceof Element && target.closest('.mantine-Menu-dropdown') !== null;

/**
 * The floating bar of formatting buttons over a text selection. Pressing it keeps the editor's
 * focus; Escape, a press outside, or scrolling outside its menus closes it.
 */
export function EditorFormattingBar({ view, onClose, refreshRef }: EditorFormattingBarProps) {
  const { t } = useTranslation();
  const barRef = useRef<HTMLDivElement | null>(null);
  const frame = useRef<number | null>(null);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const [narrow, setNarrow] = useState(() => view.dom.clientWidth < NARROW_EDITOR_PX);
  const close = useRef(onClose);
  close.current = onClose;

  const placeNow = () => {
    frame.current = null;
    const bar = barRef.current;
    const box = visibleSelectionBox(view);
    setNarrow(view.dom.clientWidth < NARROW_EDITOR_PX);
    if (bar === null || box === null) {
      setPlace(null);
      if (box === null) close.current();
      return;
    }
    // As wide as its buttons, at most the window less its margins (a narrower window wraps them).
    const size = { width: bar.offsetWidth, height: bar.offsetHeight };
    setPlace(formattingBarPosition(box, size, formattingBarBounds(view, size.width)));
  };
  const refresh = () => {
    if (frame.current === null) frame.current = requestAnimationFrame(placeNow);
  };
  useImperativeHandle(refreshRef, () => ({ refresh }));

  useLayoutEffect(() => {
    refresh();
    const observer = new ResizeObserver(refresh);
    observer.observe(view.dom);
    window.addEventListener('resize', refresh);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', refresh);
      if (frame.current !== null) cancelAnimationFrame(frame.current);
    };
    // The bar follows one view for its whole life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [view]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      close.current();
    };
    const onPress = (event: PointerEvent) => {
      if (barRef.current?.contains(event.target as Node) || inMenu(event.target)) return;
      close.current();
    };
    const onScroll = (event: Event) => {
      if (barRef.current?.contains(event.target as Node) || inMenu(event.target)) return;
      close.current();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('pointerdown', onPress, true);
    window.addEventListener('scroll', onScroll, true);
    window.addEventListener('wheel', onScroll, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('pointerdown', onPress, true);
      window.removeEventListener('scroll', onScroll, true);
      window.removeEventListener('wheel', onScroll, true);
    };
  }, []);

  const run = (command: string) => {
    applyEditorCommand(view, command);
    view.focus();
    refresh();
  };

  const button = (command: string, label: string, content: ReactNode, style: CSSProperties = {}) => (
    <ActionIcon
      key={command}
      {...tooltipProps(t(label))}
      variant="subtle"
      size="md"
      aria-label={t(label)}
      data-format-command={command}
      onClick={() => run(command)}
      style={style}
    >
      {content}
    </ActionIcon>
  );

  return (
    <Portal>
      <div
        ref={barRef}
        className="editorFormattingBar"
        role="toolbar"
        style={{
          left: place?.left ?? 0,
          top: place?.top ?? 0,
          visibility: place === null ? 'hidden' : 'visible',
        }}
        onMouseDown={(event) => event.preventDefault()}
      >
        {INLINE_BUTTONS.map((b) => button(b.command, b.label, b.text, b.style))}
        <Divider orientation="vertical" />
        {narrow ? (
          <Menu position="bottom" withinPortal>
            <Menu.Target>
              <ActionIcon variant="subtle" size="md" aria-label="H" data-format-command="headings">
                H
              </ActionIcon>
            </Menu.Target>
            <Menu.Dropdown onMouseDown={(event) => event.preventDefault()}>
              {HEADINGS.map((h) => (
                <Menu.Item key={h} data-format-command={h} onClick={() => run(h)}>
                  {t(`editorFormat.${h}`)}
                </Menu.Item>
              ))}
            </Menu.Dropdown>
          </Menu>
        ) : (
          HEADINGS.map((h) => button(h, `editorFormat.${h}`, h.toUpperCase()))
        )}
        <Divider orientation="vertical" />
        <Menu position="bottom" withinPortal>
          <Menu.Target {...tooltipProps(t('editorFormat.lists'))}>
            <ActionIcon variant="subtle" size="md" aria-label={t('editorFormat.lists')} data-format-command="lists">
              <Icon codePoint={0xe241} />
            </ActionIcon>
          </Menu.Target>

          <Menu.Dropdown onMouseDown={(event) => event.preventDefault()}>
            {LISTS.map((item) => (
              <Menu.Item
                key={item.command}
                data-format-command={item.command}
                leftSection={<Icon codePoint={item.icon} />}
                onClick={() => run(item.command)}
              >
                {t(item.label)}
              </Menu.Item>
            ))}
          </Menu.Dropdown>
        </Menu>
        <Divider orientation="vertical" />
        {button('blockquote', 'editorFormat.blockquote', <Icon codePoint={0xe244} />)}
        {button('toggleTask', 'editorFormat.toggleTask', <Icon codePoint={0xe834} />)}
      </div>
    </Portal>
  );
}
