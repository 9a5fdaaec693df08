import { Menu } from '@mantine/core';
import { forwardRef, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../../platform/theme';
import { holdKeysFromPress } from '../heldKeys';
import { IconButton } from '../IconButton';
import { GLYPHS } from '../icons';
import { headerRowAt, type HeaderAction, type HeaderActionGroups } from './headerActions';
import { markWordsFit, panelHeaderLayoutStep, type HeaderShape, type HeaderStep } from './panelHeaderLayoutStep';

export interface PanelHeaderProps {
  readonly actions: HeaderActionGroups;
  /**
   * The segmented control of the panel's views: drawn with all segments, or only the kept ones
   * from step 2; `items` are the same views as overflow-menu choices (notes only).
   */
  readonly segmented?: {
    readonly render: (truncated: boolean) => ReactNode;
    readonly full: number;
    readonly truncated: number;
    readonly items?: readonly HeaderAction[];
  } | null;
  /** The header of the active group, when there are several groups. */
  readonly active: boolean;
  /** The narrow layout's way back to the list (from step 1). */
  readonly backToList?: (() => void) | null;
  /** Shown instead of the header row (the bulk bar while tasks are selected). */
  readonly replacement?: ReactNode;
  /** A state of the panel's entity the header tells of (text not stored yet), or null. */
  readonly mark?: PanelMark | null;
}

/**
 * A quiet mark before the panel actions: a glyph and a few words, the glyph alone when the row
 * leaves no room for the words. It takes the keyboard focus (never from a click) to show its tooltip.
 */
export interface PanelMark {
  readonly glyph: number;
  /** The few words, also its accessible name. */
  readonly label: string;
  /** Its tooltip: what the state means. */
  readonly hint: string;
  readonly testId: string;
}

const FOCUSABLE = 'button:not(:disabled), [href], input:not(:disabled), [tabindex]:not([tabindex="-1"])';

function Mark({ mark, short }: { readonly mark: PanelMark; readonly short: boolean }) {
  const own = useRef<HTMLSpanElement | null>(null);
  // The state ends (the text is stored) while the mark may have the focus: the focus goes on to the
  // header's next control rather than falling out of the panel.
  useLayoutEffect(() => {
    const element = own.current;
    return () => {
      if (element === null || document.activeElement !== element) return;
      const all = element.closest('header')?.querySelectorAll<HTMLElement>('*') ?? [];
      const controls = [...all].filter((control) => control.matches(FOCUSABLE));
      const at = controls.indexOf(element);
      const next =
        controls.slice(at + 1).find((c) => c.offsetParent !== null) ??
        controls
          .slice(0, at)
          .reverse()
          .find((c) => c.offsetParent !== null);
      next?.focus({ preventScroll: true });
    };
  }, []);
  return (
    <span
      ref={own}
      className="panelHeaderMark"
      role="status"
      tabIndex={0}
      aria-label={mark.label}
      aria-description={mark.hint}
      data-testid={mark.testId}
      data-short={short || undefined}
      // A click leaves the focus where it was (the editor, as a rule): the tooltip shows on hover.
      onMouseDown={(event) => event.preventDefault()}
      {...tooltipProps(mark.hint, 'bottom', { onFocus: true })}
    >
      <Icon codePoint={mark.glyph} size="md" />
      {!short && <span className="panelHeaderMarkWords">{mark.label}</span>}
    </span>
  );
}

/** The mark as it is with its words, out of sight and out of the row: its width is the room the words need. */
const MarkSizer = forwardRef<HTMLSpanElement, { readonly mark: PanelMark }>(function MarkSizer({ mark }, ref) {
  return (
    <span ref={ref} className="panelHeaderMark panelHeaderMarkSizer" aria-hidden>
      <Icon codePoint={mark.glyph} size="md" />
      <span className="panelHeaderMarkWords">{mark.label}</span>
    </span>
  );
});

const OTHER_ITEMS = '.panelHeaderSpacer, .panelHeaderMark';

/**
 * Whether the mark's words fit the header row as drawn: followed as the header, its other items
 * (actions fold, segments shorten) and the words (another language) change size.
 */
function useMarkWords(
  header: RefObject<HTMLElement | null>,
  sizer: RefObject<HTMLElement | null>,
  shown: boolean,
  /** Changes whenever the row's items may be other elements. */
  items: string,
): boolean {
  const [words, setWords] = useState(true);
  useLayoutEffect(() => {
    const element = header.current;
    const sized = sizer.current;
    if (!shown || element === null || sized === null) return;
    const parts = () => [...element.children].filter((child) => !child.matches(OTHER_ITEMS));
    const measure = () => {
      const style = getComputedStyle(element);
      const inner = element.getBoundingClientRect().width - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
      const row = { inner, parts: parts().map((part) => part.getBoundingClientRect().width), gap: parseFloat(style.columnGap) || 0 };
      setWords(markWordsFit(row, sized.getBoundingClientRect().width));
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    for (const target of [element, sized, ...parts()]) observer.observe(target);
    return () => observer.disconnect();
  }, [header, sizer, shown, items]);
  return words;
}

function ActionButton({ action }: { readonly action: HeaderAction }) {
  return (
    <IconButton
      label={action.label}
      glyph={action.glyph}
      onClick={action.onSelect}
      onPointerDown={action.movesFocus ? (event) => holdKeysFromPress(event) : undefined}
      active={action.active}
      filled={action.filled ?? action.active}
      disabled={action.disabled}
      color={action.danger ? 'red' : undefined}
      testId={`panel-action-${action.key}`}
    />
  );
}

/**
 * The header of a note or drawing panel: its actions, which fold into an overflow menu step by step as the
 * header gets narrow.
 */
export function PanelHeader({ actions, segmented = null, active, backToList = null, replacement = null, mark = null }: PanelHeaderProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLElement | null>(null);
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    // Measured before the first paint, so the header does not jump from step 0.
    const style = getComputedStyle(element);
    const initial = element.getBoundingClientRect().width - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
    if (initial > 0) setWidth(initial);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry !== undefined && entry.contentRect.width > 0) setWidth(entry.contentRect.width);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const shape: HeaderShape = {
    leftActions: actions.left.length,
    moves: actions.moves.length,
    navigation: actions.navigation.length,
    panelActions: actions.panel.length,
    segments: segmented === null ? null : { full: segmented.full, truncated: segmented.truncated },
    mark: mark !== null,
  };
  const step: HeaderStep = width === null ? 0 : panelHeaderLayoutStep(width, shape);
  const row = headerRowAt(step, actions, segmented?.items ?? []);
  const sizerRef = useRef<HTMLSpanElement | null>(null);
  const markWords = useMarkWords(ref, sizerRef, mark !== null && replacement === null, `${step} ${segmented === null}`);

  if (replacement !== null)
    return (
      <header ref={ref} className="panelHeader editorPanelHeader" data-header-step={step} data-active={active || undefined}>
        {replacement}
      </header>
    );
  return (
    <header ref={ref} className="panelHeader editorPanelHeader" data-header-step={step} data-active={active || undefined}>
      <div className="panelHeaderLeft">
        {row.overflow.length > 0 && (
          <Menu width={240} position="bottom-start" shadow="md" withinPortal>
            <Menu.Target>
              <IconButton label={t('actions.more')} glyph={GLYPHS.moreHoriz} testId="panel-overflow" />
            </Menu.Target>
            <Menu.Dropdown>
              {row.overflow.map((entry, i) =>
                entry === 'divider' ? (
                  <Menu.Divider key={`divider-${i}`} />
                ) : (
                  <Menu.Item
                    key={entry.key}
                    leftSection={<Icon codePoint={entry.glyph} size="md" filled={entry.filled ?? entry.active} />}
                    color={entry.danger ? 'red' : undefined}
                    disabled={entry.disabled}
                    onClick={entry.onSelect}
                    onPointerDown={entry.movesFocus ? (event) => holdKeysFromPress(event) : undefined}
                    rightSection={entry.checked ? <Icon codePoint={GLYPHS.check} size="sm" /> : undefined}
                    aria-checked={entry.checked}
                  >
                    {entry.label}
                  </Menu.Item>
                ),
              )}
            </Menu.Dropdown>
          </Menu>
        )}
        {step >= 1 && backToList !== null && (
          <IconButton label={t('narrowShelf.backToList')} glyph={GLYPHS.arrowBack} onClick={backToList} />
        )}
        {row.left.map((action) => (
          <ActionButton key={action.key} action={action} />
        ))}
      </div>
      {segmented !== null && <div className="panelHeaderSegments">{segmented.render(step >= 2)}</div>}
      <div className="panelHeaderSpacer" />
      {mark !== null && <Mark mark={mark} short={!markWords} />}
      {mark !== null && <MarkSizer ref={sizerRef} mark={mark} />}
      <div className="panelHeaderRight">
        {row.right.map((action) => (
          <ActionButton key={action.key} action={action} />
        ))}
      </div>
    </header>
  );
}
