#pragma once
// CRecordForm: what every dialog that fills a record repeats, once. A record dialog is its record
// type's table (addon/records), a list of which control shows which field, and a spec of its
// lifecycle: where it gets its record (the drawing when it opens or when it is made, else the
// table's defaults, written back at once where that is the rule), when it writes the record back
// (when the window or the object goes, or when the dialog says), its help keyword and whether it
// stands beside its parent. MappingData walks the controls: 0 shows the record, 1 takes the controls
// into it and fails, with the framework's own message, when a number field holds no number.
//
// CRecordPanel<R> is the modeless panel over CFlaxDlg; CRecordDialog<R> its modal twin over the
// host's dialog. A derived dialog adds its own rules by overriding InitData and MappingData and by
// its handlers, and names the caller's getter and setter after its record (GetParkParam, ...).

#include <span>
#include <vector>

#include "addon/records/record_table.h"
#include "module/frame/export.h"
#include "module/frame/flax_dlg.h"
#include "module/frame/panel_support.h"
#include "module/records/drawing_records.h"

// How a control shows its field.
enum class Shown {
    Text,       // an edit or a static: the field's number or text (a fixed text no longer than it holds)
    ListIndex,  // a combo box's selected index
    ListText,   // a combo box's text
    Check,      // a check box's state
    RadioIndex, // the checked button of the radio group that begins with the control
};

struct ControlBinding {
    int id;
    const wchar_t* field;  // the field's name in the record's table
    Shown shown = Shown::Text;
};

enum class RecordOpening {
    AtInitDialog,    // the stored record when the window opens; without one, the defaults, written at once
    AtConstruction,  // the stored record, or the defaults, when the object is made
    ByDialog,        // the dialog's own rules decide
};

enum class RecordWriteBack {
    WindowDestroyed,  // the controls taken and the record written when the window goes
    ObjectDestroyed,  // the controls taken when the window goes, the record written when the object goes
    ByDialog,         // the dialog writes it where its rules say (SetDataToDb)
};

template <class R>
struct RecordFormSpec {
    const records::RecordTable<R>& (*table)();
    std::span<const ControlBinding> controls;
    RecordOpening opening = RecordOpening::AtInitDialog;
    RecordWriteBack writeBack = RecordWriteBack::WindowDestroyed;
    std::size_t storedValues = 0;  // the stored form the dialog keeps; 0: the full record
    const wchar_t* helpKeyword = nullptr;
    bool besideParent = false;
};

// Exported with the dialogs derived from it, whose base it is.
template <class R, class Base>
class ROADDESIGNUI_API CRecordForm : public Base {
public:
    using Record = R;

    CRecordForm(UINT templateId, CWnd* parent, const RecordFormSpec<R>& spec)
        : Base(static_cast<int>(templateId), parent), m_spec(spec), m_table(spec.table()), m_pParentWnd(parent) {
        for (const ControlBinding& binding : spec.controls) m_controls.push_back(resolve(binding));
        m_table.applyDefaults(m_record, GetSysVarDimlfac());
        if (spec.opening == RecordOpening::AtConstruction) LoadStored();
    }

    ~CRecordForm() override {
        // Gone before the window: the window goes first, while this is still a record dialog.
        if (this->isWindow()) this->destroyWindow();
        if (m_spec.writeBack == RecordWriteBack::ObjectDestroyed) StoreRecord();
    }

    // 1: the controls into the record; 0: the record into the controls. False without a window, or
    // when a control did not hold what its field takes (the user was told and the record is as it was).
    virtual bool MappingData(int toRecord) { return this->isWindow() && this->updateData(toRecord != 0); }

    // The caller's getter: the controls first while the window exists, then the record.
    void GetRecord(R* out) {
        if (!out) return;
        if (this->isWindow()) MappingData(1);
        *out = m_record;
    }
    // The caller's setter: the record, shown while the window exists.
    void SetRecord(const R* in) {
        if (!in) return;
        m_record = *in;
        if (this->isWindow()) MappingData(0);
    }
    const R& GetRecordRef() const { return m_record; }

    // The record in the drawing, in the form the dialog keeps: 1 when read (or written).
    int LoadStored() { return records::LoadFromDrawing(m_table, &m_record, m_spec.storedValues); }
    int StoreRecord() const { return records::StoreInDrawing(m_table, &m_record, m_spec.storedValues); }

    bool OnInitDialog() override {
        if (!Base::OnInitDialog()) return false;  // shows the record
        if (m_spec.besideParent) PlaceBesideParent(*this, m_pParentWnd);
        if (m_spec.opening == RecordOpening::AtInitDialog) {
            if (LoadStored()) {
                MappingData(0);
            } else {
                InitData();
                MappingData(1);
                StoreRecord();
            }
        }
        return true;
    }

    void DoDataExchange(CDataExchange* dx) override {
        Base::DoDataExchange(dx);
        if (dx->saveAndValidate()) dx->remember(m_record);  // a failed exchange puts the whole record back
        for (Bound& b : m_controls) exchange(*dx, b);
    }

    static const host::ui::MessageMap* thisMessageMap() {
        using ThisClass = CRecordForm;
        static const host::ui::MessageEntry entries[] = {ON_WM_DESTROY() ON_WM_HELPINFO() host::ui::MessageEntry{}};
        static const host::ui::MessageMap map{&Base::thisMessageMap, entries};
        return &map;
    }
    const host::ui::MessageMap* messageMap() const override { return thisMessageMap(); }

protected:
    // The record a dialog opens with when the drawing holds none: the table's defaults, shown. A
    // dialog whose defaults follow rules of its own overrides it.
    virtual void InitData() {
        m_table.applyDefaults(m_record, GetSysVarDimlfac());
        MappingData(0);
    }

    void OnDestroy() {
        if (m_spec.writeBack != RecordWriteBack::ByDialog) MappingData(1);
        if (m_spec.writeBack == RecordWriteBack::WindowDestroyed) StoreRecord();
        Base::OnDestroy();
    }

    BOOL OnHelpInfo(HELPINFO* info) {
        if (m_spec.helpKeyword) return ShowHelpKeyword(m_spec.helpKeyword);
        return Base::OnHelpInfo(info) ? TRUE : FALSE;
    }

    const RecordFormSpec<R>& Spec() const { return m_spec; }
    const records::RecordTable<R>& Table() const { return m_table; }

    R m_record{};

private:
    // A control with its field, and the value in between: the framework's exchange keeps the address
    // of what it exchanged to put it back when a later control fails, so it must outlive the exchange.
    struct Bound {
        int id;
        const records::Field<R>* field;
        Shown shown;
        double real = 0;
        long integer = 0;
        int index = 0;
        std::wstring text;
    };

    Bound resolve(const ControlBinding& binding) const {
        const records::Field<R>* f = m_table.find(binding.field);
        if (!f) throw host::ui::FrameworkError("record dialog: no field of that name in the table of " + narrow(m_table.recordName()));
        const bool integer = f->kind == records::FieldKind::Integer;
        const bool fits = binding.shown == Shown::Text ? integer || f->kind == records::FieldKind::Real || f->kind == records::FieldKind::Text
                        : binding.shown == Shown::ListText ? f->kind == records::FieldKind::Text
                                                           : integer;
        if (!fits) throw host::ui::FrameworkError("record dialog: a control cannot show field " + narrow(f->name));
        return {binding.id, f, binding.shown, 0, 0, 0, {}};
    }

    void exchange(CDataExchange& dx, Bound& b) {
        using records::FieldKind;
        const records::Field<R>& f = *b.field;
        const records::FieldValue value = f.get(m_record);
        const bool taking = dx.saveAndValidate();
        if (f.kind == FieldKind::Real) {
            b.real = std::get<double>(value);
            host::ui::exchangeText(dx, b.id, b.real);
            if (taking) f.set(m_record, b.real);
        } else if (f.kind == FieldKind::Text) {
            b.text = std::get<std::wstring>(value);
            if (b.shown == Shown::ListText) host::ui::exchangeCBString(dx, b.id, b.text);
            else host::ui::exchangeText(dx, b.id, b.text);
            if (taking && f.capacity) host::ui::validateMaxChars(dx, b.text, static_cast<int>(f.capacity - 1));
            if (taking) f.set(m_record, b.text);
        } else if (b.shown == Shown::Text) {
            b.integer = static_cast<long>(std::get<long long>(value));
            host::ui::exchangeText(dx, b.id, b.integer);
            if (!taking) return;
            host::ui::validateMinMax(dx, b.integer, static_cast<long>(f.minimum), static_cast<long>(f.maximum));
            f.set(m_record, static_cast<long long>(b.integer));
        } else {
            b.index = static_cast<int>(std::get<long long>(value));
            switch (b.shown) {
            case Shown::ListIndex: host::ui::exchangeCBIndex(dx, b.id, b.index); break;
            case Shown::Check: host::ui::exchangeCheck(dx, b.id, b.index); break;
            default: host::ui::exchangeRadio(dx, b.id, b.index); break;
            }
            if (taking) f.set(m_record, static_cast<long long>(b.index));
        }
    }

    static std::string narrow(const wchar_t* text) {
        std::string out;
        for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
        return out;
    }

    const RecordFormSpec<R> m_spec;
    const records::RecordTable<R>& m_table;
    CWnd* m_pParentWnd;
    std::vector<Bound> m_controls;
};

template <class R>
using CRecordPanel = CRecordForm<R, CFlaxDlg>;
template <class R>
using CRecordDialog = CRecordForm<R, CAcUiDialog>;
