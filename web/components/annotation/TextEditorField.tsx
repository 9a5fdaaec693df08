import { useEffect, useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { DEFAULT_FONT_SIZE, TEXT_FONT_FAMILY, colorTokenHex, isInkToken, oppositeInk } from '../../domain/drawings/annotations';
import { textFieldBox, type TextEditorState } from '../../domain/annotation-canvas';
import { drawingPanelClasses } from './drawingPanelClasses';

export interface TextEditorFieldProps {
  readonly field: TextEditorState;
  readonly drawingWidth: number;
  readonly drawingHeight: number;
  readonly onChange: (value: string) => void;
  readonly onCommit: () => void;
  readonly onCancel: () => void;
}

/**
 * The open text field at its anchor, in drawing pixels. Enter commits, Shift+Enter breaks the
 * line, Escape cancels, leaving it commits; its presses and keys never reach the canvas.
 */
export function TextEditorField({ field, drawingWidth, drawingHeight, onChange, onCommit, onCancel }: TextEditorFieldProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    ref.current?.focus({ preventScroll: true });
  }, [field.id]);
  useLayoutEffect(() => {
    const element = ref.current;
    // Closed by Enter or Escape, the field would leave the focus to the document: it goes back to
    // the canvas's focusable surroundings, so the drawing keeps the keys (Ctrl+Z right after).
    return () => {
      if (element !== null && document.activeElement === element) {
        element.parentElement?.closest<HTMLElement>('[tabindex]')?.focus({ preventScroll: true });
      }
    };
  }, []);
  const size = field.style.fontSize ?? DEFAULT_FONT_SIZE;
  // Ink text would vanish on an island of the same lightness (light ink on a light theme, dark ink
  // on a dark one): it is typed on the other ink instead; coloured text stays on the island.
  const token = field.style.colorToken;
  const background = isInkToken(token) ? colorTokenHex(oppositeInk(token)) : undefined;
  const box = textFieldBox(drawingWidth, drawingHeight, field.x, field.y, size, field.value);
  return (
    <foreignObject x={field.x} y={field.y} width={box.width} height={box.height} overflow="visible">
      <textarea
        ref={ref}
        className={drawingPanelClasses.textEditorField}
        aria-label={t('drawingEditor.textAnnotationInput')}
        value={field.value}
        spellCheck={false}
        style={{ font: `${size}px ${TEXT_FONT_FAMILY}`, color: colorTokenHex(token), lineHeight: 1.3, background }}
        onChange={(event) => onChange(event.target.value)}
        onBlur={onCommit}
        onPointerDown={(event) => event.stopPropagation()}
        onClick={(event) => event.stopPropagation()}
        onDoubleClick={(event) => event.stopPropagation()}
        onKeyDown={(event) => {
          event.stopPropagation();
          if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
            event.preventDefault();
            onCommit();
          } else if (event.key === 'Escape') {
            event.preventDefault();
            onCancel();
          }
        }}
      />
    </foreignObject>
  );
}
